#include "VeldrinCore/Targets/Live/AbletonLive.h"

#include <algorithm>
#include <cmath>

#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/Live/LiveLog.h"
#include "VeldrinCore/Targets/Live/LiveMessageReading.h"

namespace veldrin {
namespace {

double clamped(double value) {
    if (std::isnan(value) || value <= 0) return 0;
    return value > 1 ? 1 : value;
}

const char* rawValue(AbletonLive::Toggle what) {
    switch (what) {
        case AbletonLive::Toggle::mute:
            return "mute";
        case AbletonLive::Toggle::solo:
            return "solo";
        case AbletonLive::Toggle::arm:
            return "arm";
    }
    return "mute";
}

const char* rawValue(AbletonLive::Move what) {
    return what == AbletonLive::Move::track ? "track" : "device";
}

const char* rawValue(AbletonLive::Transport what) {
    switch (what) {
        case AbletonLive::Transport::play:
            return "play";
        case AbletonLive::Transport::stop:
            return "stop";
        case AbletonLive::Transport::record:
            return "record";
        case AbletonLive::Transport::metronome:
            return "metronome";
    }
    return "play";
}

}  // namespace

AbletonLive::AbletonLive(Dependencies dependencies)
    : sockets_(dependencies.sockets),
      scheduler_(dependencies.scheduler),
      clock_(dependencies.clock),
      listenPort_(dependencies.listenPort),
      scriptPort_(dependencies.scriptPort) {}

AbletonLive::~AbletonLive() {
    listenerConnections_.clear();
    connectionFailure_.disconnect();
}

void AbletonLive::retain() {
    if (++users_ == 1) start();
}

void AbletonLive::release() {
    users_ = std::max(0, users_ - 1);
    if (users_ < 1) stop();
}

void AbletonLive::start() {
    if (listener_) return;
    auto bound = sockets_.bindDatagram(BindScope::loopback, listenPort_);
    if (auto* error = std::get_if<TransportError>(&bound)) {
        liveLog().error("Can't listen for Live: {}", publicText(error->message));
    } else {
        listener_ = std::move(std::get<std::unique_ptr<DatagramSocket>>(bound));
        listenerConnections_.push_back(listener_->received.connect(
            [this](std::string_view bytes, const DatagramSender&) { received(bytes); }));
    }
    connectToScript();
    send(Json{{"cmd", "hello"}});
    watchdog_ = scheduler_.every(kWatchdogInterval, [this] { checkIn(); });
}

// Sockets are freed on the next turn of the loop, never under their own signal.
void AbletonLive::stop() {
    listenerConnections_.clear();
    connectionFailure_.disconnect();
    if (listener_) retired_.push_back(std::move(listener_));
    if (connection_) retired_.push_back(std::move(connection_));
    if (!retired_.empty()) retireTask_ = scheduler_.after(0, [this] { retired_.clear(); });
    watchdog_.cancel();
    isConnected = false;
}

void AbletonLive::connectToScript() {
    connectionFailure_.disconnect();
    if (connection_) {
        retired_.push_back(std::move(connection_));
        retireTask_ = scheduler_.after(0, [this] { retired_.clear(); });
    }
    auto bound = sockets_.bindDatagram(BindScope::loopback, 0);
    needsReconnect_ = false;
    if (std::holds_alternative<TransportError>(bound)) return;
    connection_ = std::move(std::get<std::unique_ptr<DatagramSocket>>(bound));
    connectionFailure_ =
        connection_->failed.connect([this](const TransportError&) { needsReconnect_ = true; });
}

void AbletonLive::send(const Json& message) {
    if (needsReconnect_ && listener_) connectToScript();
    if (!connection_) return;
    std::string bytes;
    try {
        bytes = message.dump();
    } catch (const Json::exception&) {
        return;  // not serialisable (text that is not UTF-8): dropped
    }
    connection_->send(bytes, kLoopback, scriptPort_);
}

void AbletonLive::checkIn() {
    if (*isConnected && (!lastHeard_ || clock_.now() - *lastHeard_ > kSilenceLimit)) {
        isConnected = false;
    }
    if (!*isConnected) send(Json{{"cmd", "hello"}});
}

void AbletonLive::received(std::string_view bytes) {
    const Json message = Json::parse(bytes, nullptr, false);
    if (message.is_discarded() || !message.is_object()) return;
    const auto typeMember = message.find("type");
    if (typeMember == message.end() || !typeMember->is_string()) return;
    const std::string type = typeMember->get<std::string>();
    if (type == "part") {
        if (auto whole = parts_.add(message)) received(*whole);
        return;
    }
    lastHeard_ = clock_.now();
    if (!*isConnected && type != "bye") {
        isConnected = true;
        liveLog().info("Live is connected");
        if (listener_) connectToScript();
        send(Json{{"cmd", "showBox"}, {"on", !boxUsers_.empty()}});
    }
    dispatch(type, message);
}

void AbletonLive::dispatch(const std::string& type, const Json& message) {
    namespace read = liveMessage;
    if (type == "bye") {
        isConnected = false;
    } else if (type == "tracks") {
        applyTracks(message);
    } else if (type == "device") {
        applyDevice(message);
    } else if (type == "box") {
        boxTracks = read::integers(message, "tracks");
        boxOffset = read::integer(message, "offset").value_or(0);
    } else if (type == "master") {
        master = Master{read::number(message, "volume"), read::string(message, "volumeText"),
                        read::number(message, "cue"), read::string(message, "cueText")};
    } else if (type == "transport") {
        isPlaying = read::boolean(message, "playing").value_or(false);
        isRecording = read::boolean(message, "recording").value_or(false);
        isMetronomeOn = read::boolean(message, "metronome").value_or(false);
        tempo = read::number(message, "tempo");
    } else if (type == "meters") {
        applyMeters(message);
    }
}

void AbletonLive::applyTracks(const Json& message) {
    tracks = liveMessage::tracks(message, "tracks");
    returnNames = liveMessage::strings(message, "returns");
    auto selected = liveMessage::integer(message, "selected");
    if (selected && *selected < 0) selected.reset();
    selectedTrack = selected;
}

void AbletonLive::applyDevice(const Json& message) {
    parameters = liveMessage::parameters(message, "params");
    deviceName = liveMessage::string(message, "name");
    deviceTrackName = liveMessage::string(message, "trackName");
    pageNames = liveMessage::strings(message, "banks");
    page = liveMessage::integer(message, "bank").value_or(0);
    pageParameters = liveMessage::pageParameters(message, "bankParams");
    isDeviceOn = liveMessage::boolean(message, "on");
    isDeviceLocked = liveMessage::boolean(message, "locked").value_or(false);
}

void AbletonLive::applyMeters(const Json& message) {
    meters_ = liveMessage::numbers(message, "levels");
    // A handler may subscribe or unsubscribe; the ids are taken first so each runs once.
    std::vector<std::uint64_t> ids;
    ids.reserve(meterSubscribers_.size());
    for (const auto& entry : meterSubscribers_) ids.push_back(entry.first);
    for (const auto& id : ids) {
        const auto found = meterSubscribers_.find(id);
        if (found == meterSubscribers_.end()) continue;
        const auto index = trackIndex(found->second.track);
        double level = 0;
        if (index && *index >= 0 && static_cast<std::size_t>(*index) < meters_.size()) {
            level = meters_[static_cast<std::size_t>(*index)];
        }
        Handler handler = found->second.handler;
        if (handler) handler(level);
    }
}

std::optional<std::int64_t> AbletonLive::trackIndex(std::int64_t number) const {
    if (number == 0) {
        const auto& selected = *selectedTrack;
        if (!selected || *selected < 0) return std::nullopt;
        return selected;
    }
    if (number > 0) return number - 1;
    if (number == INT64_MIN) return std::nullopt;
    const std::int64_t slot = -number - 1;
    if (static_cast<std::uint64_t>(slot) >= boxTracks->size()) return std::nullopt;
    const std::int64_t index = (*boxTracks)[static_cast<std::size_t>(slot)];
    if (index < 0) return std::nullopt;
    return index;
}

std::optional<AbletonLive::Track> AbletonLive::track(std::int64_t number) const {
    const auto index = trackIndex(number);
    if (!index || static_cast<std::uint64_t>(*index) >= tracks->size()) return std::nullopt;
    return (*tracks)[static_cast<std::size_t>(*index)];
}

std::optional<std::int64_t> AbletonLive::commandTrack(std::int64_t number) const {
    if (number == 0) return -1;
    return trackIndex(number);
}

void AbletonLive::sendTrackCommand(const char* command, std::int64_t track, Json message) {
    const auto index = commandTrack(track);
    if (!index) return;
    message["cmd"] = command;
    message["t"] = *index;
    send(message);
}

void AbletonLive::setParameter(std::int64_t index, double value) {
    send(Json{{"cmd", "param"}, {"i", index}, {"v", clamped(value)}});
}

void AbletonLive::setPageParameter(std::int64_t slot, double value) {
    send(Json{{"cmd", "bankParam"}, {"i", slot}, {"v", clamped(value)}});
}

void AbletonLive::movePage(std::int64_t step) {
    send(Json{{"cmd", "bank"}, {"d", step}});
}

void AbletonLive::moveBox(std::int64_t step) {
    send(Json{{"cmd", "box"}, {"d", step}});
}

void AbletonLive::toggleDeviceOn() {
    send(Json{{"cmd", "deviceOn"}});
}

void AbletonLive::toggleDeviceLock() {
    send(Json{{"cmd", "lock"}});
}

void AbletonLive::setVolume(std::int64_t track, double value) {
    sendTrackCommand("volume", track, Json{{"v", clamped(value)}});
}

void AbletonLive::setPan(std::int64_t track, double value) {
    sendTrackCommand("pan", track, Json{{"v", clamped(value)}});
}

void AbletonLive::setSend(std::int64_t sendIndex, std::int64_t track, double value) {
    sendTrackCommand("send", track, Json{{"s", sendIndex}, {"v", clamped(value)}});
}

void AbletonLive::setMasterVolume(double value) {
    send(Json{{"cmd", "master"}, {"v", clamped(value)}});
}

void AbletonLive::setCueVolume(double value) {
    send(Json{{"cmd", "cue"}, {"v", clamped(value)}});
}

void AbletonLive::toggle(Toggle what, std::int64_t track) {
    sendTrackCommand("toggle", track, Json{{"what", rawValue(what)}});
}

void AbletonLive::select(std::int64_t track) {
    sendTrackCommand("select", track, Json::object());
}

void AbletonLive::move(Move what, std::int64_t step) {
    send(Json{{"cmd", "move"}, {"what", rawValue(what)}, {"d", step}});
}

void AbletonLive::transport(Transport what) {
    send(Json{{"cmd", "transport"}, {"what", rawValue(what)}});
}

Connection AbletonLive::subscribeMeter(std::int64_t track, Handler handler) {
    retain();
    const std::uint64_t id = ++nextSubscription_;
    meterSubscribers_[id] = MeterSubscription{track, std::move(handler)};
    return connections_.make([this, id] { unsubscribeMeter(id); });
}

void AbletonLive::unsubscribeMeter(std::uint64_t id) {
    if (meterSubscribers_.erase(id) == 0) return;
    release();
}

void AbletonLive::setBoxWanted(bool wanted, const void* requester) {
    const bool wasEmpty = boxUsers_.empty();
    if (wanted) {
        boxUsers_.insert(requester);
    } else {
        boxUsers_.erase(requester);
    }
    if (wasEmpty != boxUsers_.empty()) send(Json{{"cmd", "showBox"}, {"on", !boxUsers_.empty()}});
}

bool usesLiveBox(const EncoderMapping& mapping) {
    if (mapping.kind != TargetKind::live) return false;
    switch (mapping.livePush) {
        case LivePush::boxLeft:
        case LivePush::boxRight:
        case LivePush::previousBoxPage:
        case LivePush::nextBoxPage:
            return true;
        default:
            break;
    }
    return mapping.liveTrack < 0 && (usesTrack(mapping.liveTurn) || usesTrack(mapping.livePush));
}

}  // namespace veldrin
