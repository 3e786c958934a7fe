#include "VeldrinCore/Web/WebServer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineMeters.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Platform/RandomSource.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/SecretStore.h"
#include "VeldrinCore/Web/WebEngineView.h"
#include "VeldrinCore/Web/WebEventFormat.h"
#include "VeldrinCore/Web/WebPageFiles.h"
#include "VeldrinCore/Web/WebStateChanges.h"

namespace veldrin {

namespace {

constexpr int kRetryMilliseconds = 1000;
constexpr const char* kCodeDigits = "0123456789";

// A whole number written with digits only (no sign, no spaces), below 100000.
std::optional<int> wholeNumber(const std::optional<std::string>& text) {
    if (!text || text->empty() || text->size() > 5 ||
        text->find_first_not_of(kCodeDigits) != std::string::npos) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc{} || end != text->data() + text->size()) return std::nullopt;
    return value;
}

std::optional<double> finiteNumber(const std::optional<std::string>& text) {
    if (!text || text->empty() || text->size() > 32) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc{} || end != text->data() + text->size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> onOff(const std::optional<std::string>& text) {
    if (text == "1" || text == "true") return true;
    if (text == "0" || text == "false") return false;
    return std::nullopt;
}

bool isSixDigits(const std::string& code) {
    return code.size() == 6 && code.find_first_not_of(kCodeDigits) == std::string::npos;
}

// Headers every answer carries: no referrer (page addresses hold the code), no type guessing,
// and nothing cached unless the answer says otherwise.
void addSafetyHeaders(WebResponse& response) {
    response.headers.emplace_back("Referrer-Policy", "no-referrer");
    response.headers.emplace_back("X-Content-Type-Options", "nosniff");
    if (response.header("Cache-Control").empty()) {
        response.headers.emplace_back("Cache-Control", "no-store");
    }
}

WebResponse refusal(int status, std::string_view reason) {
    WebResponse response = WebResponse::text(status, std::string(reason) + "\n");
    if (status == 405) response.headers.emplace_back("Allow", "GET");
    return response;
}

std::string fileType(std::string_view name) {
    if (name.ends_with(".css")) return "text/css; charset=utf-8";
    if (name.ends_with(".js")) return "text/javascript; charset=utf-8";
    return "text/html; charset=utf-8";
}

std::optional<std::string_view> pageFile(std::string_view name) {
    for (const WebPageFile& file : webPageFiles()) {
        if (file.name == name) return file.content;
    }
    return std::nullopt;
}

}  // namespace

WebServer::WebServer(DeviceManager& devices, Services services)
    : devices_(devices),
      services_(std::move(services)),
      access_(services_.clock),
      port_(services_.port) {
    isEnabled_ = services_.defaults.boolValue(kEnabledKey).value_or(false);
    allowsNetwork_ = services_.defaults.boolValue(kNetworkKey).value_or(false);
    watchEngines();
    enginesChanged_ = devices_.engines().changed.connect(
        [this](const std::vector<ControlEngine*>&) { watchEngines(); });
    restart();
}

WebServer::~WebServer() {
    *alive_ = false;
    closeStreams();
    services_.listener.stop();
}

void WebServer::setEnabled(bool enabled) {
    services_.defaults.setBool(kEnabledKey, enabled);
    isEnabled_ = enabled;
    restart();
}

void WebServer::setAllowsNetwork(bool allows) {
    services_.defaults.setBool(kNetworkKey, allows);
    allowsNetwork_ = allows;
    restart();
}

std::string WebServer::code() {
    if (!code_.empty()) return code_;
    if (auto stored = services_.secrets.secret(kCodeAccount); stored && isSixDigits(*stored)) {
        code_ = *stored;
        return code_;
    }
    // 64 random bits of a version-4 identifier, reduced to 6 digits with leading zeros kept.
    const auto uuid = services_.random.uuid();
    const auto& bytes = uuid.bytes();
    std::uint64_t number = 0;
    for (std::size_t i = 8; i < 16; ++i) number = (number << 8) | bytes[i];
    char text[8];
    std::snprintf(text, sizeof text, "%06u", static_cast<unsigned>(number % 1000000));
    code_ = text;
    services_.secrets.set(kCodeAccount, code_);
    return code_;
}

std::string WebServer::networkURL() const {
    std::string host = services_.hostName();
    std::string lower = host;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!lower.ends_with(".local")) host += ".local";
    return "http://" + host + ":" + std::to_string(port_);
}

// Ends what runs (open streams to any device included) and starts again as the settings say.
void WebServer::restart() {
    closeStreams();
    services_.listener.stop();
    access_.reset();
    if (!*isEnabled_) {
        error_ = std::nullopt;
        return;
    }
    token_ = newToken();
    std::weak_ptr<bool> alive = alive_;
    const auto failure = services_.listener.listen(
        services_.port, *allowsNetwork_, [this, alive](const WebRequest& request) {
            if (!alive.lock()) return refusal(503, "The server is stopping.");
            return handle(request);
        });
    error_ = failure ? std::optional<std::string>("Couldn't start: " + *failure) : std::nullopt;
    if (!failure && services_.port == 0) port_ = services_.listener.boundPort();
}

std::string WebServer::newToken() {
    std::string token;
    for (int part = 0; part < 2; ++part) {
        // The UUID is kept for the loop: its bytes are a view into it.
        const auto uuid = services_.random.uuid();
        for (std::uint8_t byte : uuid.bytes()) {
            static constexpr char kHex[] = "0123456789abcdef";
            token += kHex[byte >> 4];
            token += kHex[byte & 0x0F];
        }
    }
    return token;
}

WebAccess::Settings WebServer::accessSettings() {
    WebAccess::Settings settings;
    settings.port = port_;
    settings.allowsNetwork = *allowsNetwork_;
    if (settings.allowsNetwork) {
        settings.code = code();
        const std::string host = services_.hostName();
        settings.hostNames = {host, host + ".local"};
    }
    return settings;
}

WebResponse WebServer::handle(const WebRequest& request) {
    WebResponse response = [&] {
        if (!*isEnabled_) return refusal(503, "The web pages are switched off.");
        if (request.method != "GET") return refusal(405, "Only GET is answered.");
        const std::optional<WebRouteEntry> entry = WebRoutes::find(request.path);
        // The pages' files and the icon hold nothing private.
        const bool isPageFile =
            entry && (entry->route == WebRoute::file || entry->route == WebRoute::icon);
        const WebAccess::Verdict verdict = access_.check(request, accessSettings(), !isPageFile);
        if (verdict != WebAccess::Verdict::allowed) {
            return refusal(WebAccess::status(verdict), WebAccess::reason(verdict));
        }
        if (!entry) return refusal(404, "Not found.");
        if (entry->needsToken &&
            !WebAccess::sameSecret(request.parameter("token").value_or(""), token_)) {
            return refusal(403, "This page is out of date; load it again.");
        }
        return route(request, *entry);
    }();
    addSafetyHeaders(response);
    return response;
}

WebResponse WebServer::route(const WebRequest& request, const WebRouteEntry& entry) {
    switch (entry.route) {
        case WebRoute::index:
        case WebRoute::panel:
        case WebRoute::controller:
        case WebRoute::overlay:
        case WebRoute::meters:
            return page(entry);
        case WebRoute::file:
            return file(entry);
        case WebRoute::icon:
            return icon();
        case WebRoute::events:
            return openStream(request);
        case WebRoute::control:
            return controlDetails(request);
        case WebRoute::act:
            return act(request);
    }
    return refusal(404, "Not found.");
}

// A page with this run's token in its head, for its scripts to send along.
WebResponse WebServer::page(const WebRouteEntry& entry) {
    const auto content = pageFile(entry.page);
    if (!content) return refusal(404, "Not found.");
    std::string body(*content);
    const std::string marker = "{{token}}";
    if (const std::size_t at = body.find(marker); at != std::string::npos) {
        body.replace(at, marker.size(), token_);
    }
    WebResponse response = WebResponse::text(200, std::move(body));
    response.contentType = fileType(entry.page);
    response.headers.emplace_back("Content-Security-Policy",
                                  "default-src 'self'; base-uri 'none'; form-action 'none'; "
                                  "frame-ancestors 'none'");
    return response;
}

WebResponse WebServer::file(const WebRouteEntry& entry) {
    const auto content = pageFile(entry.page);
    if (!content) return refusal(404, "Not found.");
    WebResponse response = WebResponse::text(200, std::string(*content));
    response.contentType = fileType(entry.page);
    return response;
}

// The app's icon, which browsers ask for on their own; kept by them for a day.
WebResponse WebServer::icon() {
    if (!iconPNG_) iconPNG_ = services_.iconPNG ? services_.iconPNG() : std::string();
    if (iconPNG_->empty()) return refusal(404, "Not found.");
    WebResponse response = WebResponse::text(200, *iconPNG_);
    response.contentType = "image/png";
    response.headers.emplace_back("Cache-Control", "max-age=86400");
    return response;
}

// A stream for one page ("page", "engine"), or for the pages of one browser at once ("page0",
// "engine0", "page1", … in order, up to kMaxStreamPages).
WebResponse WebServer::openStream(const WebRequest& request) {
    if (streams_.size() >= kMaxStreams) return refusal(503, "Too many pages are open.");
    Stream stream;
    if (!request.parameter("page0")) {
        auto view = streamView(request, "page", "engine");
        if (!view) return refusal(400, "Unknown page or controller.");
        stream.views.push_back(std::move(*view));
    } else {
        stream.isShared = true;
        for (std::size_t index = 0; index < kMaxStreamPages; ++index) {
            const std::string number = std::to_string(index);
            if (!request.parameter("page" + number)) break;
            auto view = streamView(request, "page" + number, "engine" + number);
            if (!view) return refusal(400, "Unknown page or controller.");
            stream.views.push_back(std::move(*view));
        }
        if (request.parameter("page" + std::to_string(kMaxStreamPages))) {
            return refusal(400, "Too many pages for one stream.");
        }
    }
    WebResponse response;
    response.contentType = "text/event-stream";
    std::weak_ptr<bool> alive = alive_;
    response.stream = [this, alive, stream](std::shared_ptr<WebEventSink> sink) mutable {
        if (!alive.lock()) {
            sink->close();
            return;
        }
        stream.sink = std::move(sink);
        addStream(std::move(stream));
    };
    return response;
}

std::optional<WebServer::StreamView> WebServer::streamView(const WebRequest& request,
                                                           const std::string& page,
                                                           const std::string& engine) const {
    static const std::pair<const char*, StreamPage> kPages[] = {
        {"index", StreamPage::index},           {"panel", StreamPage::panel},
        {"controller", StreamPage::controller}, {"overlay", StreamPage::overlay},
        {"meters", StreamPage::meters},
    };
    const std::string name = request.parameter(page).value_or("panel");
    StreamView view;
    const auto* found = std::find_if(std::begin(kPages), std::end(kPages),
                                     [&](const auto& entry) { return name == entry.first; });
    if (found == std::end(kPages)) return std::nullopt;
    view.page = found->second;
    view.engine = request.parameter(engine).value_or("");
    if (!view.engine.empty() && !devices_.engineNamed(view.engine)) return std::nullopt;
    return view;
}

void WebServer::addStream(Stream stream) {
    if (streams_.size() >= kMaxStreams) {
        stream.sink->close();
        return;
    }
    const std::size_t controllersBefore = controllerPages();
    stream.id = nextStreamID_++;
    const int id = stream.id;
    std::weak_ptr<bool> alive = alive_;
    stream.sink->setClosedHandler([this, alive, id] {
        if (alive.lock()) removeStream(id);
    });
    stream.sink->send(WebEventFormat::opening(kRetryMilliseconds));
    streams_.push_back(std::move(stream));
    if (!tick_.isActive()) tick_ = services_.scheduler.every(kEventInterval, [this] { tick(); });
    controllerPagesChanged(controllersBefore);
    // The page gets its first state at once, not a tick later.
    tick();
}

void WebServer::removeStream(int id) {
    const std::size_t controllersBefore = controllerPages();
    std::erase_if(streams_, [id](const Stream& stream) { return stream.id == id; });
    if (streams_.empty()) tick_.cancel();
    controllerPagesChanged(controllersBefore);
    updateWantedLevels();
}

void WebServer::closeStreams() {
    const std::size_t controllersBefore = controllerPages();
    std::vector<Stream> closing = std::move(streams_);
    streams_.clear();
    tick_.cancel();
    for (Stream& stream : closing) stream.sink->close();
    controllerPagesChanged(controllersBefore);
    updateWantedLevels();
}

// An engine follows its level sources while a page shows its meters (the meter bridge, or a
// mirror or controller page that shows levels with the controls).
void WebServer::updateWantedLevels() {
    std::set<ControlEngine*> wanted;
    for (const Stream& stream : streams_) {
        for (const StreamView& view : stream.views) {
            if (view.page == StreamPage::overlay || view.page == StreamPage::index) continue;
            if (ControlEngine* engine = viewEngine(view)) wanted.insert(engine);
        }
    }
    if (wanted == levelsWanted_) return;
    for (ControlEngine* engine : levelsWanted_) {
        if (!wanted.contains(engine)) engine->meters().setWantsLevels(false);
    }
    for (ControlEngine* engine : wanted) {
        if (!levelsWanted_.contains(engine)) engine->meters().setWantsLevels(true);
    }
    levelsWanted_ = std::move(wanted);
}

std::size_t WebServer::controllerPages() const {
    std::size_t count = 0;
    for (const Stream& stream : streams_) {
        count += static_cast<std::size_t>(std::count_if(
            stream.views.begin(), stream.views.end(),
            [](const StreamView& view) { return view.page == StreamPage::controller; }));
    }
    return count;
}

// The web controller is connected while at least one of its pages is open.
void WebServer::controllerPagesChanged(std::size_t before) {
    const std::size_t now = controllerPages();
    if ((before == 0) == (now == 0)) return;
    if (ControlEngine* engine = webControllerEngine()) engine->setWebControllerOpen(now > 0);
}

// One event at most per stream and tick: the controller list, and for each page the shown
// bank (whole at first, then what changed) and the last activity, each only when there is news.
void WebServer::tick() {
    // A stream following the current controller follows a new choice too.
    updateWantedLevels();
    ++tickNumber_;
    const std::string engines = WebEngineView::engines(*devices_.engines()).dump();
    std::vector<int> overfull;
    for (Stream& stream : streams_) {
        // The parts are JSON texts already: joined, not parsed again.
        std::string update;
        auto add = [](std::string& into, std::string_view key, const std::string& json) {
            into += into.empty() ? "{\"" : ",\"";
            into += key;
            into += "\":";
            into += json;
        };
        if (stream.sentEngines != engines) {
            add(update, "engines", engines);
            stream.sentEngines = engines;
        }
        if (stream.isShared) {
            std::string views;
            for (std::size_t index = 0; index < stream.views.size(); ++index) {
                const std::string part = viewUpdate(stream.views[index]);
                if (!part.empty()) add(views, std::to_string(index), part);
            }
            if (!views.empty()) add(update, "views", views + "}");
        } else {
            const std::string part = viewUpdate(stream.views.front());
            // One page's parts go beside the controller list, without braces of their own.
            if (!part.empty())
                update += update.empty() ? part.substr(0, part.size() - 1)
                                         : "," + part.substr(1, part.size() - 2);
        }
        if (!update.empty()) {
            sendTo(stream, WebEventFormat::event("update", update + "}"));
        } else if (++stream.quietTicks * kEventInterval >= kKeepAliveInterval) {
            sendTo(stream, WebEventFormat::keepAlive());
        }
        if (stream.sink->queuedBytes() > kMaxQueuedBytes) overfull.push_back(stream.id);
    }
    // Engines no page showed this tick are forgotten (a page that comes back gets them whole).
    std::erase_if(engineNews_,
                  [this](const auto& entry) { return entry.second.tick != tickNumber_; });
    for (int id : overfull) {
        const auto found = std::find_if(streams_.begin(), streams_.end(),
                                        [id](const Stream& stream) { return stream.id == id; });
        if (found == streams_.end()) continue;
        found->sink->close();
        removeStream(id);
    }
}

// An engine's shown bank as this tick finds it: a new generation when it changed, with what
// changed from the one before (computed once for every page that shows the engine).
const WebServer::EngineNews& WebServer::engineNews(const ControlEngine& engine) {
    auto [found, isNew] = engineNews_.try_emplace(&engine);
    EngineNews& news = found->second;
    if (news.tick == tickNumber_) return news;
    news.tick = tickNumber_;
    nlohmann::json state = WebEngineView::state(engine);
    if (!isNew && state == news.state) return news;
    news.changes = isNew || WebStateChanges::needsWholeState(news.state, state)
                       ? std::string()
                       : WebStateChanges::changes(news.state, state).dump();
    news.state = std::move(state);
    news.whole = news.state.dump();
    news.previous = isNew ? 0 : news.generation;
    news.generation = ++lastGeneration_;
    return news;
}

// One page's news as a JSON object ("state" or "changes", "activity"); empty when none.
std::string WebServer::viewUpdate(StreamView& view) {
    std::string text;
    auto add = [&text](std::string_view key, const std::string& json) {
        text += text.empty() ? "{\"" : ",\"";
        text += key;
        text += "\":";
        text += json;
    };
    if (view.page != StreamPage::overlay && view.page != StreamPage::index) {
        if (const ControlEngine* engine = viewEngine(view)) {
            const EngineNews& news = engineNews(*engine);
            const bool isCurrent = view.sentEngine == engine;
            if (!isCurrent || view.sentGeneration != news.generation) {
                // Only a page that has the generation before gets just the changes.
                const bool wantsWhole =
                    !isCurrent || news.changes.empty() || view.sentGeneration != news.previous;
                add(wantsWhole ? "state" : "changes", wantsWhole ? news.whole : news.changes);
                view.sentEngine = engine;
                view.sentGeneration = news.generation;
            }
        }
    }
    if (view.pendingActivity) {
        add("activity", *view.pendingActivity);
        view.pendingActivity.reset();
    }
    if (!text.empty()) text += '}';
    return text;
}

void WebServer::sendTo(Stream& stream, const std::string& chunk) {
    stream.quietTicks = 0;
    stream.sink->send(chunk);
}

void WebServer::watchEngines() {
    engineWatches_.clear();
    for (ControlEngine* engine : *devices_.engines()) {
        engineWatches_.push_back(engine->activityChanges.connect(
            [this, engine](const std::optional<KnobActivity>& activity) {
                if (activity) activityReported(*engine, *activity);
            }));
    }
}

void WebServer::activityReported(ControlEngine& engine, const KnobActivity& activity) {
    std::optional<std::string> json;
    for (Stream& stream : streams_) {
        for (StreamView& view : stream.views) {
            const bool wanted = view.page == StreamPage::overlay ||
                                (view.page == StreamPage::panel && viewEngine(view) == &engine);
            if (!wanted) continue;
            if (!json) json = WebEngineView::activity(engine, activity).dump();
            view.pendingActivity = json;
        }
    }
}

ControlEngine* WebServer::viewEngine(const StreamView& view) const {
    if (view.page == StreamPage::controller) return webControllerEngine();
    if (view.engine.empty()) return &devices_.current();
    return devices_.engineNamed(view.engine);
}

ControlEngine* WebServer::webControllerEngine() const {
    for (ControlEngine* engine : *devices_.engines()) {
        if (engine->layout().isWebController()) return engine;
    }
    return nullptr;
}

WebResponse WebServer::controlDetails(const WebRequest& request) {
    ControlEngine* engine = devices_.engineNamed(request.parameter("engine").value_or(""));
    const std::optional<int> slot = wholeNumber(request.parameter("slot"));
    if (!engine || !slot || *slot >= 2 * AppConfig::slotCount) {
        return refusal(400, "Name a controller and a control 0–511.");
    }
    WebResponse response = WebResponse::text(200, WebEngineView::control(*engine, *slot).dump());
    response.contentType = "application/json";
    return response;
}

WebResponse WebServer::act(const WebRequest& request) {
    const std::string command = request.parameter("cmd").value_or("");
    if (command == "edit") {
        ControlEngine* engine = devices_.engineNamed(request.parameter("engine").value_or(""));
        const std::optional<int> slot = wholeNumber(request.parameter("slot"));
        if (!engine || !slot || *slot >= 2 * AppConfig::slotCount) {
            return refusal(400, "Name a controller and a control 0–511.");
        }
        if (onEditOnMac) onEditOnMac(*engine, *slot);
        return WebResponse::text(204, "");
    }
    if (command == "touch" || command == "value" || command == "bank") {
        return actOnWebController(request, command);
    }
    return refusal(400, "Unknown command.");
}

WebResponse WebServer::actOnWebController(const WebRequest& request, const std::string& command) {
    ControlEngine* engine = webControllerEngine();
    if (!engine) return refusal(400, "There is no web controller.");
    if (command == "bank") {
        const std::optional<int> bank = wholeNumber(request.parameter("bank"));
        if (!bank || *bank >= engine->layout().bankCount) return refusal(400, "No such bank.");
        engine->banks().goToBank(*bank);
        return WebResponse::text(204, "");
    }
    const std::optional<int> slot = wholeNumber(request.parameter("slot"));
    if (!slot || *slot >= AppConfig::slotCount) return refusal(400, "Name a control 0–255.");
    if (command == "touch") {
        const std::optional<bool> on = onOff(request.parameter("on"));
        if (!on) return refusal(400, "Say on=1 or on=0.");
        engine->touch(*slot, *on);
    } else {
        const std::optional<double> value = finiteNumber(request.parameter("value"));
        if (!value) return refusal(400, "Give a value 0–1.");
        engine->touch(*slot, std::clamp(*value, 0.0, 1.0));
    }
    return WebResponse::text(204, "");
}

}  // namespace veldrin
