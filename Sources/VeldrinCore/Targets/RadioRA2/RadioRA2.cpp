#include "VeldrinCore/Targets/RadioRA2/RadioRA2.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "VeldrinCore/Targets/RadioRA2/RadioRA2Address.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2Catalog.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2Log.h"

namespace veldrin {
namespace {

constexpr std::string_view kPrompt = "GNET> ";

bool isLineBreak(char c) {
    return c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isHorizontalSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmedLine(std::string_view text) {
    while (!text.empty() && isHorizontalSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isHorizontalSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::string asciiLowercased(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A decimal number with an optional sign; finite values only, since a level must be shown.
std::optional<double> parseLevel(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [ptr, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// "%.2f" without the C locale's influence.
std::string formatLevel(double level) {
    char digits[32];
    auto [ptr, ec] =
        std::to_chars(digits, digits + sizeof digits, level, std::chars_format::fixed, 2);
    return ec == std::errc() ? std::string(digits, ptr) : "0.00";
}

std::vector<std::string_view> fields(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
        if (end > start) out.push_back(text.substr(start, end - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

RadioRA2::RadioRA2(Dependencies dependencies)
    : sockets_(dependencies.sockets),
      http_(dependencies.http),
      scheduler_(dependencies.scheduler),
      factoryLogin_(std::move(dependencies.factoryLogin)),
      catalogBaseURL_(std::move(dependencies.catalogBaseURL)) {
    auto forward = [this](const auto&) { changed.notify(); };
    changeForwarders_.push_back(state.changed.connect(forward));
    changeForwarders_.push_back(outputs.changed.connect(forward));
    changeForwarders_.push_back(buttons.changed.connect(forward));
    changeForwarders_.push_back(catalogError.changed.connect(forward));
    changeForwarders_.push_back(levels.changed.connect(forward));
    changeForwarders_.push_back(leds.changed.connect(forward));
}

RadioRA2::~RadioRA2() {
    socketConnections_.clear();
}

void RadioRA2::setSettings(Settings settings) {
    const bool differs = settings != settings_;
    settings_ = std::move(settings);
    if (differs && users_ >= 1) reconnect();
}

void RadioRA2::retain() {
    if (++users_ == 1) reconnect();
}

void RadioRA2::release() {
    users_ = std::max(0, users_ - 1);
    if (users_ == 0) disconnect();
}

void RadioRA2::reconnect() {
    disconnect();
    if (users_ < 1) return;
    const RadioRA2Address address = RadioRA2Address::split(settings_.host);
    if (address.host.empty()) {
        state = State::failed(kNoAddress);
        return;
    }
    loadCatalog();
    state = State{State::Kind::connecting, {}};
    const int port = address.port >= 1 ? address.port : RadioRA2Address::kDefaultPort;
    connection_ = sockets_.connect(address.host, port, kConnectTimeout);
    socketReady_ = false;
    socketConnections_.push_back(connection_->connected.connect([this] {
        socketReady_ = true;
        if (state->kind == State::Kind::connecting) state = State{State::Kind::loggingIn, {}};
    }));
    socketConnections_.push_back(connection_->received.connect([this](std::string_view bytes) {
        // A chunk that is not plain ASCII is no text of the repeater's and is dropped whole.
        if (isAscii(bytes)) received(bytes);
    }));
    socketConnections_.push_back(connection_->endOfInput.connect([this] { fail(kClosed); }));
    socketConnections_.push_back(connection_->closed.connect(
        [this](const std::optional<TransportError>& error) { connectionClosed(error); }));
}

void RadioRA2::connectionClosed(const std::optional<TransportError>& error) {
    if (!socketReady_ && error) {
        fail(kCantReach + error->message);
    } else {
        fail(kClosed);
    }
}

// Drops the socket without destroying it under its own signal: it is closed now and freed
// on the next turn of the loop.
void RadioRA2::dropConnection() {
    socketConnections_.clear();
    socketReady_ = false;
    if (!connection_) return;
    connection_->close();
    retired_.push_back(std::move(connection_));
    retireTask_ = scheduler_.after(0, [this] { retired_.clear(); });
}

void RadioRA2::disconnect() {
    retryTask_.cancel();
    dropConnection();
    buffer_.clear();
    if (state->kind != State::Kind::idle) state = State{State::Kind::idle, {}};
}

void RadioRA2::fail(const std::string& message) {
    radioRA2Log().error("RadioRA 2: {}", publicText(message));
    dropConnection();
    state = State::failed(message);
    retryTask_ = scheduler_.after(kRetryDelay, [this] {
        if (users_ >= 1) reconnect();
    });
}

void RadioRA2::received(std::string_view text) {
    buffer_.append(text);
    if (state->kind == State::Kind::loggingIn) {
        const std::string lower = asciiLowercased(buffer_);
        // A refusal is looked for first: the repeater sends it together with a new prompt,
        // and answering that prompt would send the refused login again and again.
        if (lower.find("login incorrect") != std::string::npos ||
            lower.find("bad login") != std::string::npos) {
            buffer_.clear();
            fail(kRefused);
            return;
        }
        if (endsWith(lower, "login: ")) {
            buffer_.clear();
            sendLine(settings_.user.empty() ? factoryLogin_.user : settings_.user);
            return;
        }
        if (endsWith(lower, "password: ")) {
            buffer_.clear();
            sendLine(settings_.password.empty() ? factoryLogin_.password : settings_.password);
            return;
        }
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < buffer_.size(); ++i) {
        if (!isLineBreak(buffer_[i])) continue;
        const std::string line(std::string_view(buffer_).substr(start, i - start));
        if (buffer_[i] == '\r' && i + 1 < buffer_.size() && buffer_[i + 1] == '\n') ++i;
        start = i + 1;
        handle(trimmedLine(line));
        if (!connection_) {  // the line ended the connection
            buffer_.clear();
            return;
        }
    }
    buffer_.erase(0, start);
    if (endsWith(buffer_, kPrompt)) {
        buffer_.clear();
        if (state->kind == State::Kind::loggingIn) loggedIn();
    } else if (buffer_.size() > kMaxBufferBytes) {
        buffer_.clear();
    }
}

void RadioRA2::loggedIn() {
    state = State{State::Kind::connected, {}};
    radioRA2Log().info("RadioRA 2: connected");
    send("#MONITORING,5,1");
    send("#MONITORING,3,1");
    send("#MONITORING,4,1");
    queryOutputs();
}

void RadioRA2::queryOutputs() {
    for (const auto& output : *outputs) send("?OUTPUT," + std::to_string(output.id) + ",1");
}

void RadioRA2::handle(std::string_view rawLine) {
    // Every prompt is taken out, also one that only forms once another is gone, in one pass:
    // erasing them one by one took time growing with the square of a long line's length.
    std::string line;
    line.reserve(rawLine.size());
    for (const char c : rawLine) {
        line.push_back(c);
        if (line.ends_with(kPrompt)) line.resize(line.size() - kPrompt.size());
    }
    if (line.empty() || line.front() != '~') return;
    const auto parts = fields(std::string_view(line).substr(1));
    if (parts.size() < 4) return;
    if (parts[0] == "OUTPUT") {
        const auto id = parseRadioRA2Integer(parts[1]);
        const auto level = parseLevel(parts[3]);
        if (!id || parts[2] != "1" || !level) return;
        auto found = levels->find(*id);
        if (found != levels->end() && found->second == *level) return;
        levels.modify([&](auto& table) { table[*id] = *level; });
    } else if (parts[0] == "DEVICE") {
        const auto device = parseRadioRA2Integer(parts[1]);
        auto component = parseRadioRA2Integer(parts[2]);
        if (!device || !component || parts[3] != "9" || parts.size() < 5) return;
        if (*component > 80) *component -= 80;
        const std::string key = std::to_string(*device) + ":" + std::to_string(*component);
        const bool lit = parts[4] == "1";
        auto found = leds->find(key);
        if (found != leds->end() && found->second == lit) return;
        leds.modify([&](auto& table) { table[key] = lit; });
    }
}

void RadioRA2::setLevel(std::int64_t id, double level) {
    level = std::isnan(level) ? 0.0 : std::clamp(level, 0.0, 100.0);
    if (auto found = levels->find(id); found == levels->end() || found->second != level) {
        levels.modify([&](auto& table) { table[id] = level; });
    }
    pendingLevels_[id] = level;
    if (!flushTask_.isActive())
        flushTask_ = scheduler_.after(kFlushDelay, [this] { flushLevels(); });
}

void RadioRA2::flushLevels() {
    flushTask_.reset();
    const auto pending = std::exchange(pendingLevels_, {});
    for (const auto& [id, level] : pending) {
        send("#OUTPUT," + std::to_string(id) + ",1," + formatLevel(level) + ",0");
    }
}

void RadioRA2::press(std::int64_t device, std::int64_t button) {
    send("#DEVICE," + std::to_string(device) + "," + std::to_string(button) + ",3");
}

void RadioRA2::release(std::int64_t device, std::int64_t button) {
    send("#DEVICE," + std::to_string(device) + "," + std::to_string(button) + ",4");
}

// Commands go out only once logged in: before that the repeater would read them as a user
// name or password.
void RadioRA2::send(std::string_view line) {
    if (state->kind != State::Kind::connected) return;
    sendLine(line);
}

void RadioRA2::sendLine(std::string_view line) {
    if (!connection_) return;
    std::string bytes(line);
    bytes += "\r\n";
    connection_->send(bytes);
}

std::optional<RadioRA2::Output> RadioRA2::output(std::int64_t id) const {
    for (const auto& output : *outputs) {
        if (output.id == id) return output;
    }
    return std::nullopt;
}

std::optional<RadioRA2::Button> RadioRA2::button(std::int64_t device,
                                                 std::int64_t component) const {
    for (const auto& button : *buttons) {
        if (button.device == device && button.component == component) return button;
    }
    return std::nullopt;
}

namespace {

// A host that can stand in a URL's authority without changing what the URL means.
bool isPlainHost(std::string_view host) {
    if (host.empty()) return false;
    return std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-' || c == '_' || c == ':' || c == '%';
    });
}

}  // namespace

void RadioRA2::loadCatalog() {
    const RadioRA2Address address = RadioRA2Address::split(settings_.host);
    if (!isPlainHost(address.host)) return;
    const std::string base =
        catalogBaseURL_.empty() ? "http://" + address.urlHost() : catalogBaseURL_;
    HttpRequest request;
    request.url = base + "/DbXmlInfo.xml";
    catalogTask_ =
        http_.send(std::move(request), [this](const HttpResult& result) { catalogLoaded(result); });
}

void RadioRA2::catalogLoaded(const HttpResult& result) {
    if (const auto* error = std::get_if<TransportError>(&result)) {
        catalogError = std::optional<std::string>(kCatalogFailed + error->message);
        return;
    }
    const auto& response = std::get<HttpResponse>(result);
    if (response.body.size() > RadioRA2Catalog::kMaxBodyBytes) {
        catalogError = std::optional<std::string>(std::string(kCatalogFailed) + kCatalogTooLarge);
        return;
    }
    auto contents = RadioRA2Catalog::parse(response.body);
    const bool empty = contents.outputs.empty() && contents.buttons.empty();
    outputs = std::move(contents.outputs);
    buttons = std::move(contents.buttons);
    catalogError = empty ? std::optional<std::string>(kCatalogEmpty) : std::nullopt;
    if (state->isConnected()) queryOutputs();
}

}  // namespace veldrin
