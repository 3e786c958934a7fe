#include "VeldrinCore/Drivers/PlugIn/PluginLink.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>

#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/SocketFactory.h"

namespace veldrin {

namespace {

const Logger& pluginLogger() {
    static const Logger log(ControlEngine::kLogSubsystem, "plugin");
    return log;
}

// A line cut at its first two spaces into at most three parts; the third keeps any further
// spaces and two spaces in a row make an empty part.
struct LineParts {
    std::string_view parts[3];
    int count = 0;
};

LineParts split(std::string_view line) {
    LineParts result;
    while (result.count < 2) {
        const auto space = line.find(' ');
        if (space == std::string_view::npos) break;
        result.parts[result.count++] = line.substr(0, space);
        line.remove_prefix(space + 1);
    }
    result.parts[result.count++] = line;
    return result;
}

// An optional sign and decimal digits, nothing else; none when out of range.
std::optional<std::int64_t> parseInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (negative) {
        if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1) return std::nullopt;
        return static_cast<std::int64_t>(0 - magnitude);
    }
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

// A decimal floating-point number ("0.25", "-2", "1e-3", "nan", "inf"), the whole text.
std::optional<double> parseNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Beyond what a double holds: a negative exponent means a value next to 0, otherwise
        // the sign says which end it clamps to.
        const auto exponent = text.find_first_of("eE");
        const bool tiny = exponent != std::string_view::npos && exponent + 1 < text.size() &&
                          text[exponent + 1] == '-';
        if (tiny) return 0.0;
        return text.front() == '-' ? -1.0 : 2.0;
    }
    if (error != std::errc()) return std::nullopt;
    return value;
}

double clampedLevel(double value) {
    if (std::isnan(value) || value < 0) return 0;
    return std::min(value, 1.0);
}

}  // namespace

PluginLink::Connection::Connection(std::unique_ptr<StreamSocket> socket)
    : socket_(std::move(socket)) {}

PluginLink::Connection::~Connection() = default;

void PluginLink::Connection::start() {
    links_.push_back(
        socket_->received.connect([this](std::string_view bytes) { received(bytes); }));
    // The plug-in closed its end: nothing more will come.
    links_.push_back(socket_->endOfInput.connect([this] { close(); }));
    links_.push_back(
        socket_->closed.connect([this](const std::optional<TransportError>&) { close(); }));
}

void PluginLink::Connection::received(std::string_view bytes) {
    if (isClosed_) return;
    lines_.clear();
    const bool fits = buffer_.feed(
        bytes, [this](std::string_view line) { lines_.push_back(text::repairedUtf8(line)); });
    if (!fits) {
        close();
        return;
    }
    for (const auto& line : lines_) {
        if (isClosed_) return;
        if (onLine) onLine(line);
    }
}

void PluginLink::Connection::close() {
    if (isClosed_) return;
    isClosed_ = true;
    links_.clear();
    if (onClose) onClose();
}

void PluginLink::Connection::send(const std::vector<std::string>& lines) {
    if (isClosed_) return;
    std::string bytes;
    std::size_t size = 0;
    for (const auto& line : lines) size += line.size() + 1;
    bytes.reserve(size);
    for (const auto& line : lines) {
        const std::size_t start = bytes.size();
        bytes += line;
        std::replace(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end(), '\n', ' ');
        bytes += '\n';
    }
    socket_->send(bytes);
}

PluginLink::PluginLink(SocketFactory& sockets, Scheduler& scheduler, std::string socketPath)
    : sockets_(sockets), scheduler_(scheduler), socketPath_(std::move(socketPath)) {}

PluginLink::~PluginLink() {
    // No callbacks while the owner goes away.
    onParameter = nullptr;
    onConnected = nullptr;
    onConnectionCountChange = nullptr;
    listener_.reset();
}

std::vector<PluginLink::Connection*> PluginLink::connections() const {
    std::vector<Connection*> open;
    open.reserve(connections_.size());
    for (const auto& connection : connections_) open.push_back(connection.get());
    return open;
}

void PluginLink::start() {
    if (listener_) return;
    auto result =
        sockets_.listenUnix(socketPath_, [this](std::unique_ptr<StreamSocket> socket,
                                                const StreamPeer&) { accept(std::move(socket)); });
    if (auto* error = std::get_if<TransportError>(&result)) {
        pluginLogger().error("The plug-in socket isn't available: {}", publicText(error->message));
        return;
    }
    listener_ = std::move(std::get<std::unique_ptr<Listener>>(result));
}

void PluginLink::stop() {
    listener_.reset();
    // Each close reports the count, which is zero from the first one on.
    auto ending = std::exchange(connections_, {});
    for (auto& connection : ending) {
        Connection& closing = *connection;
        closing_.push_back(std::move(connection));
        closing.close();
    }
}

void PluginLink::accept(std::unique_ptr<StreamSocket> socket) {
    auto connection = std::unique_ptr<Connection>(new Connection(std::move(socket)));
    Connection& accepted = *connection;
    accepted.onLine = [this, &accepted](const std::string& line) { handle(line, accepted); };
    accepted.onClose = [this, &accepted] { closed(accepted); };
    connections_.push_back(std::move(connection));
    accepted.start();
}

void PluginLink::closed(Connection& connection) {
    const auto found = std::find_if(connections_.begin(), connections_.end(),
                                    [&](const auto& open) { return open.get() == &connection; });
    if (found != connections_.end()) {
        closing_.push_back(std::move(*found));
        connections_.erase(found);
    }
    if (!cleanup_.isActive()) {
        cleanup_ = scheduler_.after(0, [this] { closing_.clear(); });
    }
    reportCount();
}

void PluginLink::reportCount() {
    if (onConnectionCountChange) onConnectionCountChange(static_cast<int>(connections_.size()));
}

void PluginLink::handle(const std::string& line, Connection& connection) {
    const LineParts parts = split(line);
    if (parts.parts[0] == "hello") {
        reportCount();
        if (onConnected && !connection.isClosed()) onConnected(connection);
        return;
    }
    if (parts.parts[0] != "param" || parts.count != 3) return;
    const auto index = parseInteger(parts.parts[1]);
    const auto value = parseNumber(parts.parts[2]);
    if (!index || !value) return;
    if (onParameter) onParameter(*index, clampedLevel(*value));
}

}  // namespace veldrin
