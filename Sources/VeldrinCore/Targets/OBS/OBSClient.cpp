#include "VeldrinCore/Targets/OBS/OBSClient.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "VeldrinCore/Model/NetworkSettings.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/WebSocketClient.h"
#include "VeldrinCore/Platform/Workspace.h"
#include "VeldrinCore/Targets/OBS/OBSMessages.h"

namespace veldrin {

namespace {

const std::string* stringMember(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return nullptr;
    return found->get_ptr<const std::string*>();
}

template <typename Map>
auto copyOf(const Map& map) {
    return map;
}

}  // namespace

OBSClient::Settings OBSClient::Settings::from(const NetworkSettings& network) {
    return Settings{network.obsHost, network.obsPort, network.obsPassword};
}

OBSClient::OBSClient(Services services)
    : services_(std::move(services)), log_("VeldrinCore", "obs") {}

OBSClient::~OBSClient() {
    // Nobody is told anything any more: drop the socket's signals before it goes.
    socketConnections_.clear();
    launchObserver_.disconnect();
}

// MARK: Users and settings

void OBSClient::setSettings(Settings settings) {
    const bool changed = settings != settings_;
    settings_ = std::move(settings);
    if (changed && users_ >= 1) {
        disconnect();
        connectIfNeeded();
    }
}

void OBSClient::retain() {
    ++users_;
    if (users_ != 1) return;
    if (services_.workspace && !launchObserver_.isConnected()) {
        launchObserver_ =
            services_.workspace->applicationLaunched.connect([this](const std::string& identifier) {
                if (identifier == kApplicationIdentifier) scheduleRetry(kRetryAfterLaunch);
            });
    }
    connectIfNeeded();
}

void OBSClient::release() {
    users_ = std::max(0, users_ - 1);
    log_.debug("OBS users: {}", users_);
    if (users_ > 0) return;
    disconnect();
    setState(OBSState::Idle{});
    launchObserver_.disconnect();
}

Connection OBSClient::observeConnection(std::function<void(bool)> handler) {
    const Uuid id = newID();
    connectionObservers_[id] = handler;
    auto connection = connections_.make([this, id] { removeConnectionObserver(id); });
    if (isConnected()) handler(true);
    return connection;
}

void OBSClient::removeConnectionObserver(const Uuid& id) {
    connectionObservers_.erase(id);
}

bool OBSClient::isInstalled() const {
    return services_.workspace &&
           services_.workspace->applicationName(kApplicationIdentifier).has_value();
}

bool OBSClient::isOBSRunning() const {
    if (!services_.workspace) return false;
    const auto running = services_.workspace->runningApplications();
    return std::any_of(running.begin(), running.end(),
                       [](const auto& app) { return app.identifier == kApplicationIdentifier; });
}

std::optional<OBSServerSettings> OBSClient::ownServerSettings() const {
    return OBSServerSettings::read(services_.files, services_.obsConfigFolders);
}

// MARK: The connection

void OBSClient::connectIfNeeded() {
    if (users_ < 1 || socket_) return;
    retry_.cancel();
    const auto own = ownServerSettings();
    const bool local = OBSMessages::isLocalHost(settings_.host);
    if (local && settings_.port == 0 && own && !own->enabled) {
        setState(OBSState::ServerOff{});
        scheduleRetry(kRetryAfterFailedAttempt);
        return;
    }
    const std::int64_t port = settings_.port >= 1 ? settings_.port : own ? own->port : kDefaultPort;
    const auto url = OBSMessages::address(settings_.host, port);
    if (!url) {
        setState(OBSState::Failed{"Bad address"});
        return;
    }
    setState(OBSState::Connecting{});
    ++generation_;
    socket_ = services_.sockets.open(*url);
    socketConnections_.push_back(
        socket_->textReceived.connect([this](std::string_view text) { handle(text); }));
    socketConnections_.push_back(socket_->closed.connect(
        [this](const WebSocketClose& close) { connectionLost(close.code); }));
    handshakeTimeout_ =
        services_.scheduler.after(kHandshakeTimeout, [this] { handshakeTimedOut(); });
}

void OBSClient::handshakeTimedOut() {
    // A server that takes the connection and then says nothing (or never answers Identify)
    // would leave the client connecting for ever: end the attempt as a failed one.
    log_.notice("OBS did not finish the handshake in {} s; trying again later", kHandshakeTimeout);
    connectionLost(WebSocketClose::kNoCloseFrame);
}

void OBSClient::disconnect() {
    retry_.cancel();
    handshakeTimeout_.cancel();
    ++generation_;
    socketConnections_.clear();
    if (socket_) {
        socket_->close(OBSMessages::kGoingAway, "");
        // The socket may be the one whose signal is running now: free it on the next turn.
        retired_.push_back(std::move(socket_));
        retiredCleanup_ = services_.scheduler.after(0, [this] { retired_.clear(); });
    }
    identifiedMeters_ = false;
    isIdentified_ = false;
    auto waiting = std::exchange(pending_, {});
    for (auto& [id, request] : waiting) {
        request.timeout.cancel();
        if (request.completion) request.completion(std::nullopt);
    }
    if (isConnected()) tellConnectionObservers(false);
}

void OBSClient::scheduleRetry(double seconds) {
    retry_.cancel();
    if (users_ == 0) return;
    retry_ = services_.scheduler.after(seconds, [this] {
        if (!socket_) connectIfNeeded();
    });
}

void OBSClient::connectionLost(int closeCode) {
    const bool wasConnected = isConnected();
    disconnect();
    if (closeCode == OBSMessages::kAuthenticationFailed) {
        setState(OBSState::AuthFailed{});
        scheduleRetry(kRetryAfterAuthFailure);
    } else {
        const auto own = isOBSRunning() ? ownServerSettings() : std::nullopt;
        if (own && !own->enabled) {
            setState(OBSState::ServerOff{});
        } else {
            setState(OBSState::NotRunning{});
        }
        scheduleRetry(wasConnected ? kRetryAfterLostConnection : kRetryAfterFailedAttempt);
    }
    if (wasConnected) log_.info("OBS disconnected");
}

void OBSClient::handle(std::string_view text) {
    const auto message = OBSMessages::parse(text);
    if (!message) return;
    switch (message->op) {
        case OBSMessages::hello:
            identify(message->data);
            break;
        case OBSMessages::identified:
            // OBS answers every Reidentify with Identified too; only the first one starts the
            // connection's setup.
            if (!isIdentified_) identified();
            break;
        case OBSMessages::event:
            handleEvent(message->data);
            break;
        case OBSMessages::requestResponse:
            handleReply(message->data);
            break;
        default:
            break;
    }
}

void OBSClient::identify(const Json& hello) {
    identifiedMeters_ = !meterObservers_.empty();
    Json data{{"rpcVersion", 1},
              {"eventSubscriptions",
               identifiedMeters_ ? OBSMessages::kEventsWithMeters : OBSMessages::kOrdinaryEvents}};
    const auto auth = hello.find("authentication");
    if (auth != hello.end() && auth->is_object()) {
        const std::string* challenge = stringMember(*auth, "challenge");
        const std::string* salt = stringMember(*auth, "salt");
        if (challenge && salt) {
            // OBS's own password answers only a local OBS: sent to another host it would
            // hand that host a proof of the local password.
            std::string password = settings_.password;
            if (password.empty() && OBSMessages::isLocalHost(settings_.host)) {
                if (const auto own = ownServerSettings()) password = own->password;
            }
            data["authentication"] = OBSMessages::authenticationAnswer(password, *salt, *challenge);
        }
    }
    if (!socket_) return;
    if (const auto text = OBSMessages::serialise(OBSMessages::identify, data)) {
        socket_->sendText(*text);
    }
}

void OBSClient::identified() {
    isIdentified_ = true;
    // From here on each request has its own time-out.
    handshakeTimeout_.cancel();
    const std::uint64_t generation = generation_;
    request("GetVersion", Json::object(), [this, generation](std::optional<Json> reply) {
        if (generation != generation_) return;
        std::string version;
        if (reply) {
            if (const std::string* text = stringMember(*reply, "obsVersion")) version = *text;
        }
        setState(OBSState::Connected{version});
        log_.info("OBS connected ({})", publicText(version));
        loadScenes([this, generation] {
            if (generation == generation_) tellConnectionObservers(true);
        });
    });
}

void OBSClient::setState(State state) {
    state_.exchange(std::move(state));
}

void OBSClient::tellConnectionObservers(bool usable) {
    for (auto& [id, handler] : copyOf(connectionObservers_)) {
        if (connectionObservers_.contains(id)) handler(usable);
    }
}

// MARK: Requests

void OBSClient::request(const std::string& type, const Json& data, Completion completion) {
    if (!isIdentified_ || !socket_) {
        if (completion) completion(std::nullopt);
        return;
    }
    const std::string id = std::to_string(++nextRequestID_);
    Json message{{"requestType", type}, {"requestId", id}};
    if (!data.empty()) message["requestData"] = data;
    const auto text = OBSMessages::serialise(OBSMessages::request, message);
    if (!text || !socket_->isOpen()) {
        if (completion) completion(std::nullopt);
        return;
    }
    pending_[id] = PendingRequest{
        std::move(completion),
        services_.scheduler.after(kRequestTimeout, [this, id] { requestTimedOut(id); })};
    socket_->sendText(*text);
}

void OBSClient::send(const std::string& type, const Json& data) {
    request(type, data, nullptr);
}

void OBSClient::requestTimedOut(const std::string& id) {
    if (!pending_.contains(id)) return;
    // A request OBS never answers means a connection that no longer works: start afresh
    // rather than wait for ever.
    log_.notice("OBS left a request unanswered for {} s; reconnecting", kRequestTimeout);
    connectionLost(WebSocketClose::kNoCloseFrame);
}

void OBSClient::handleReply(const Json& data) {
    const std::string* id = stringMember(data, "requestId");
    if (!id) return;
    std::optional<Json> reply;
    const auto status = data.find("requestStatus");
    const bool succeeded = status != data.end() && status->is_object() &&
                           status->contains("result") && (*status)["result"] == true;
    if (succeeded) {
        const auto response = data.find("responseData");
        reply = response != data.end() && response->is_object() ? *response : Json::object();
    } else {
        const std::string* type = stringMember(data, "requestType");
        const std::string* comment = status != data.end() && status->is_object()
                                         ? stringMember(*status, "comment")
                                         : nullptr;
        log_.debug("OBS {} failed: {}", publicText(type ? *type : "?"),
                   publicText(comment ? *comment : ""));
    }
    const auto found = pending_.find(*id);
    if (found == pending_.end()) return;
    auto completion = std::move(found->second.completion);
    pending_.erase(found);
    if (completion) completion(std::move(reply));
}

// MARK: Events and scenes

Connection OBSClient::observe(const std::string& type, EventHandler handler) {
    const Uuid id = newID();
    eventObservers_[type][id] = std::move(handler);
    return connections_.make([this, id] { removeObserver(id); });
}

void OBSClient::removeObserver(const Uuid& id) {
    for (auto& [type, handlers] : eventObservers_) handlers.erase(id);
}

void OBSClient::handleEvent(const Json& data) {
    const std::string* type = stringMember(data, "eventType");
    if (!type) return;
    const auto found = data.find("eventData");
    const Json eventData = found != data.end() && found->is_object() ? *found : Json::object();
    if (*type == "InputVolumeMeters") {
        handleMeters(eventData);
        return;
    }
    updateScenes(*type, eventData);
    const auto observers = eventObservers_.find(*type);
    if (observers == eventObservers_.end()) return;
    for (auto& [id, handler] : copyOf(observers->second)) handler(eventData);
}

void OBSClient::updateScenes(const std::string& type, const Json& data) {
    if (type == "CurrentProgramSceneChanged") {
        const std::string* name = stringMember(data, "sceneName");
        currentScene_.exchange(name ? std::optional(*name) : std::nullopt);
    } else if (type == "SceneListChanged" || type == "SceneNameChanged" || type == "SceneCreated" ||
               type == "SceneRemoved") {
        loadScenes(nullptr);
    }
}

void OBSClient::loadScenes(std::function<void()> done) {
    request("GetSceneList", Json::object(), [this, done](std::optional<Json> reply) {
        if (reply) {
            struct Entry {
                std::int64_t index;
                const Json* scene;
            };
            std::vector<Entry> entries;
            const auto list = reply->find("scenes");
            if (list != reply->end() && list->is_array()) {
                for (const auto& scene : *list) {
                    if (!scene.is_object()) continue;
                    const auto index = scene.find("sceneIndex");
                    entries.push_back({index != scene.end() && index->is_number_integer()
                                           ? index->get<std::int64_t>()
                                           : 0,
                                       &scene});
                }
            }
            std::stable_sort(entries.begin(), entries.end(),
                             [](const Entry& a, const Entry& b) { return a.index > b.index; });
            std::vector<std::string> names;
            for (const auto& entry : entries) {
                if (const std::string* name = stringMember(*entry.scene, "sceneName")) {
                    names.push_back(*name);
                }
            }
            const std::string* current = stringMember(*reply, "currentProgramSceneName");
            scenes_.exchange(std::move(names));
            currentScene_.exchange(current ? std::optional(*current) : std::nullopt);
        }
        if (done) done();
    });
}

std::vector<std::string> OBSClient::scenes() const {
    return isConnected() ? scenes_.get() : std::vector<std::string>{};
}

void OBSClient::setCurrentProgramScene(const std::string& name) {
    send("SetCurrentProgramScene", Json{{"sceneName", name}});
}

// MARK: Meters

Connection OBSClient::subscribeMeter(const std::string& input, Handler handler) {
    const Uuid id = newID();
    meterObservers_[input][id] = std::move(handler);
    updateMeterSubscription();
    return connections_.make([this, id] { unsubscribeMeter(id); });
}

void OBSClient::unsubscribeMeter(const Uuid& id) {
    for (auto it = meterObservers_.begin(); it != meterObservers_.end();) {
        it->second.erase(id);
        it = it->second.empty() ? meterObservers_.erase(it) : std::next(it);
    }
    updateMeterSubscription();
}

void OBSClient::updateMeterSubscription() {
    const bool wanted = !meterObservers_.empty();
    if (!isIdentified_ || !socket_ || wanted == identifiedMeters_) return;
    identifiedMeters_ = wanted;
    const Json data{{"eventSubscriptions",
                     wanted ? OBSMessages::kEventsWithMeters : OBSMessages::kOrdinaryEvents}};
    if (const auto text = OBSMessages::serialise(OBSMessages::reidentify, data)) {
        socket_->sendText(*text);
    }
}

void OBSClient::handleMeters(const Json& data) {
    if (meterObservers_.empty()) return;
    const auto inputs = data.find("inputs");
    if (inputs == data.end() || !inputs->is_array()) return;
    for (const auto& input : *inputs) {
        if (!input.is_object()) continue;
        const std::string* name = stringMember(input, "inputName");
        if (!name) continue;
        const auto observers = meterObservers_.find(*name);
        if (observers == meterObservers_.end()) continue;

        // Each channel is [magnitude, peak, input peak] as multipliers; the peak is shown.
        std::vector<double> peaks;
        const auto channels = input.find("inputLevelsMul");
        const bool wellFormed =
            channels != input.end() && channels->is_array() &&
            std::all_of(channels->begin(), channels->end(), [](const Json& channel) {
                return channel.is_array() &&
                       std::all_of(channel.begin(), channel.end(),
                                   [](const Json& value) { return value.is_number(); });
            });
        if (wellFormed) {
            for (const auto& channel : *channels) {
                peaks.push_back(channel.size() >= 2 ? channel[1].get<double>() : 0.0);
            }
        }
        const double left = peaks.empty() ? 0 : peaks[0];
        const double right = peaks.size() >= 2 ? peaks[1] : left;
        const double leftLevel = OBSMessages::meterLevel(left);
        const double rightLevel = OBSMessages::meterLevel(right);
        for (auto& [id, handler] : copyOf(observers->second)) handler(leftLevel, rightLevel);
    }
}

// MARK: The fader law

double OBSClient::decibels(double fader) {
    if (fader >= 1) return 0;
    if (fader <= 0) return -std::numeric_limits<double>::infinity();
    return 6 - 102 * std::pow(17.0, -fader);
}

double OBSClient::faderPosition(double decibels) {
    if (decibels >= 0) return 1;
    if (!std::isfinite(decibels) || decibels <= -96) return 0;
    return (std::log10(102.0) - std::log10(6 - decibels)) / std::log10(17.0);
}

Uuid OBSClient::newID() {
    // Handles only need to be unique within this client: a counter serves.
    Uuid::Bytes bytes{};
    std::uint64_t value = ++nextID_;
    for (std::size_t i = 0; i < 8; ++i) bytes[15 - i] = static_cast<std::uint8_t>(value >> (8 * i));
    return Uuid(bytes);
}

}  // namespace veldrin
