#include "VeldrinCore/Targets/OBS/OBSTarget.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "VeldrinCore/Foundation/Overloaded.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Targets/OBS/OBSClient.h"

namespace veldrin {

namespace {

constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();

// A Boolean field; missing or of another type counts as off.
bool flag(const Json& data, const char* key) {
    const auto found = data.find(key);
    return found != data.end() && found->is_boolean() && found->get<bool>();
}

// A text field equal to `text`; missing or of another type counts as not equal.
bool textEquals(const Json& data, const char* key, const std::string& text) {
    const auto found = data.find(key);
    return found != data.end() && found->is_string() &&
           found->get_ref<const std::string&>() == text;
}

// A level in dB; anything but a number counts as silence.
double decibelsIn(const Json& data, const char* key) {
    const auto found = data.find(key);
    return found != data.end() && found->is_number() ? found->get<double>() : kMinusInfinity;
}

std::string curlyQuoted(const std::string& name) {
    return "\u201C" + name + "\u201D";
}

// The output status read of a press kind, none for the others.
const char* outputStatusRequest(OBSPush push) {
    switch (push) {
        case OBSPush::stream:
            return "GetStreamStatus";
        case OBSPush::record:
            return "GetRecordStatus";
        case OBSPush::virtualCam:
            return "GetVirtualCamStatus";
        case OBSPush::replayBuffer:
        case OBSPush::saveReplay:
            return "GetReplayBufferStatus";
        default:
            return nullptr;
    }
}

// The events that tell a press kind's state.
std::vector<const char*> eventTypes(OBSPush push) {
    switch (push) {
        case OBSPush::none:
            return {};
        case OBSPush::mute:
            return {"InputMuteStateChanged"};
        case OBSPush::stream:
            return {"StreamStateChanged"};
        case OBSPush::record:
            return {"RecordStateChanged"};
        case OBSPush::virtualCam:
            return {"VirtualcamStateChanged"};
        case OBSPush::replayBuffer:
        case OBSPush::saveReplay:
            return {"ReplayBufferStateChanged"};
        case OBSPush::studioMode:
            return {"StudioModeStateChanged"};
        case OBSPush::scene:
            return {"CurrentProgramSceneChanged"};
        case OBSPush::sourceVisible:
            return {"SceneItemEnableStateChanged", "SceneItemListReindexed"};
        case OBSPush::filter:
            return {"SourceFilterEnableStateChanged"};
    }
    return {};
}

}  // namespace

OBSTarget::OBSTarget(const EncoderMapping& mapping, OBSClient& client, const Clock& clock)
    : client_(client),
      clock_(clock),
      log_("VeldrinCore", "obs"),
      turn_(mapping.obsTurn),
      push_(mapping.obsPush),
      input_(mapping.obsInput),
      scene_(mapping.obsScene),
      item_(mapping.obsItem),
      lastLocalTurn_(kMinusInfinity) {}

std::string OBSTarget::volumeText(double decibels) {
    if (!std::isfinite(decibels) || decibels <= -96) return "\u2212\u221E dB";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f dB", decibels);
    std::string text;
    for (const char* c = buffer; *c; ++c) {
        if (*c == '-') {
            text += "\u2212";
        } else {
            text += *c;
        }
    }
    return text;
}

// MARK: Lifecycle

void OBSTarget::start() {
    log_.info("OBS knob starts: turn {}, press {}, input {}, OBS {}",
              publicText(std::string(rawValue(turn_))), publicText(std::string(rawValue(push_))),
              publicText(input_.empty() ? "none" : "set"),
              publicText(describe(client_.state().get())));
    client_.retain();
    observeEvents();
    std::weak_ptr<OBSTarget> weak = weak_from_this();
    connectionObserver_ = client_.observeConnection([weak](bool usable) {
        const auto self = weak.lock();
        if (!self) return;
        if (usable) {
            self->report(std::nullopt);
            self->readState();
        } else {
            self->reportConnection();
        }
    });
    if (!client_.isConnected()) reportConnection();
    stateObserver_ = client_.state().changed.connect([weak](const OBSClientState& state) {
        const auto self = weak.lock();
        if (self && !isConnected(state)) self->reportConnection();
    });
}

void OBSTarget::stop() {
    disconnectAll(observers_);
    connectionObserver_.disconnect();
    stateObserver_.disconnect();
    client_.release();
}

void OBSTarget::observeEvents() {
    std::vector<const char*> types = eventTypes(push_);
    if (turn_ == OBSTurn::volume) types.insert(types.begin(), "InputVolumeChanged");
    std::weak_ptr<OBSTarget> weak = weak_from_this();
    for (const char* type : types) {
        observers_.push_back(
            client_.observe(type, [weak, name = std::string(type)](const Json& data) {
                if (const auto self = weak.lock()) self->handleEvent(name, data);
            }));
    }
}

// MARK: Turns and presses

void OBSTarget::encoderChanged(double level) {
    if (turn_ != OBSTurn::volume || input_.empty()) return;
    lastLocalTurn_ = clock_.now();
    const double decibels = OBSClient::decibels(level);
    log_.debug("OBS knob turned to {} ({} dB), connected {}", level, decibels,
               client_.isConnected());
    if (std::isfinite(decibels)) {
        client_.send("SetInputVolume", {{"inputName", input_}, {"inputVolumeDb", decibels}});
    } else {
        client_.send("SetInputVolume", {{"inputName", input_}, {"inputVolumeMul", 0}});
    }
    if (onValueText) onValueText(volumeText(decibels));
}

void OBSTarget::pushChanged(bool isPressed) {
    log_.debug("OBS knob pressed {}, connected {}", isPressed, client_.isConnected());
    if (!isPressed) return;
    if (!client_.isConnected()) {
        reportConnection();
        return;
    }
    // Toggles of a known state ask for the opposite; an unknown state counts as on.
    const bool turnOn = isOn_ == false;
    switch (push_) {
        case OBSPush::none:
            break;
        case OBSPush::mute:
            if (!input_.empty()) client_.send("ToggleInputMute", {{"inputName", input_}});
            break;
        case OBSPush::stream:
            client_.send("ToggleStream", Json::object());
            break;
        case OBSPush::record:
            client_.send("ToggleRecord", Json::object());
            break;
        case OBSPush::virtualCam:
            client_.send("ToggleVirtualCam", Json::object());
            break;
        case OBSPush::replayBuffer:
            client_.send("ToggleReplayBuffer", Json::object());
            break;
        case OBSPush::saveReplay:
            client_.send("SaveReplayBuffer", Json::object());
            break;
        case OBSPush::studioMode:
            client_.send("SetStudioModeEnabled", {{"studioModeEnabled", isOn_ != true}});
            break;
        case OBSPush::scene:
            if (!scene_.empty()) client_.send("SetCurrentProgramScene", {{"sceneName", scene_}});
            break;
        case OBSPush::sourceVisible:
            if (sceneItemID_) {
                client_.send("SetSceneItemEnabled", {{"sceneName", scene_},
                                                     {"sceneItemId", *sceneItemID_},
                                                     {"sceneItemEnabled", turnOn}});
            }
            break;
        case OBSPush::filter:
            if (!input_.empty() && !item_.empty()) {
                client_.send(
                    "SetSourceFilterEnabled",
                    {{"sourceName", input_}, {"filterName", item_}, {"filterEnabled", turnOn}});
            }
            break;
    }
}

void OBSTarget::recall(std::optional<double> value, std::optional<bool> isOn) {
    if (value) encoderChanged(*value);
    if (!isOn || isOn_ == isOn || push_ == OBSPush::saveReplay) return;
    // A scene knob switches to its scene but never leaves it. Every other kind toggles once,
    // also while OBS's state is still unknown.
    if (push_ == OBSPush::scene && !*isOn) return;
    pushChanged(true);
}

// MARK: Reading OBS's state

void OBSTarget::readState() {
    log_.info("OBS knob reads its state");
    if (turn_ != OBSTurn::volume || input_.empty()) {
        readPush();
        return;
    }
    auto self = shared_from_this();
    client_.request("GetInputVolume", {{"inputName", input_}}, [self](std::optional<Json> reply) {
        if (reply) {
            self->applyVolume(decibelsIn(*reply, "inputVolumeDb"));
        } else {
            self->report(
                TargetStatus::error("OBS has no input named " + curlyQuoted(self->input_)));
        }
        self->readPush();
    });
}

void OBSTarget::readPush() {
    auto self = shared_from_this();
    switch (push_) {
        case OBSPush::none:
            break;
        case OBSPush::mute:
            if (input_.empty()) break;
            client_.request("GetInputMute", {{"inputName", input_}}, [self](std::optional<Json> r) {
                if (r) self->applyIndicator(flag(*r, "inputMuted"));
            });
            break;
        case OBSPush::stream:
        case OBSPush::record:
        case OBSPush::virtualCam:
        case OBSPush::replayBuffer:
        case OBSPush::saveReplay:
            readOutput(outputStatusRequest(push_));
            break;
        case OBSPush::studioMode:
            client_.request("GetStudioModeEnabled", Json::object(), [self](std::optional<Json> r) {
                if (r) self->applyIndicator(flag(*r, "studioModeEnabled"));
            });
            break;
        case OBSPush::scene:
            client_.request("GetCurrentProgramScene", Json::object(),
                            [self](std::optional<Json> r) {
                                if (r)
                                    self->applyIndicator(
                                        textEquals(*r, "currentProgramSceneName", self->scene_));
                            });
            break;
        case OBSPush::sourceVisible:
            readSceneItem();
            break;
        case OBSPush::filter:
            if (input_.empty() || item_.empty()) break;
            client_.request("GetSourceFilter", {{"sourceName", input_}, {"filterName", item_}},
                            [self](std::optional<Json> r) {
                                if (r) {
                                    self->applyIndicator(flag(*r, "filterEnabled"));
                                } else {
                                    self->report(TargetStatus::error(curlyQuoted(self->input_) +
                                                                     " has no filter named " +
                                                                     curlyQuoted(self->item_)));
                                }
                            });
            break;
    }
}

void OBSTarget::readOutput(const std::string& requestType) {
    auto self = shared_from_this();
    client_.request(requestType, Json::object(), [self](std::optional<Json> reply) {
        if (reply) self->applyIndicator(flag(*reply, "outputActive"));
    });
}

void OBSTarget::readSceneItem() {
    if (scene_.empty() || item_.empty()) return;
    auto self = shared_from_this();
    client_.request(
        "GetSceneItemId", {{"sceneName", scene_}, {"sourceName", item_}},
        [self](std::optional<Json> reply) {
            const Json* id =
                reply && reply->contains("sceneItemId") ? &(*reply)["sceneItemId"] : nullptr;
            if (!id || !id->is_number_integer()) {
                self->report(TargetStatus::error(curlyQuoted(self->item_) + " isn't in the scene " +
                                                 curlyQuoted(self->scene_)));
                return;
            }
            self->sceneItemID_ = id->get<std::int64_t>();
            self->client_.request(
                "GetSceneItemEnabled",
                {{"sceneName", self->scene_}, {"sceneItemId", *self->sceneItemID_}},
                [self](std::optional<Json> r) {
                    if (r) self->applyIndicator(flag(*r, "sceneItemEnabled"));
                });
        });
}

// MARK: What OBS reports

void OBSTarget::handleEvent(const std::string& type, const Json& data) {
    if (type == "InputVolumeChanged") {
        if (!textEquals(data, "inputName", input_)) return;
        if (clock_.now() - lastLocalTurn_ <= kEchoWindow) return;
        applyVolume(decibelsIn(data, "inputVolumeDb"));
    } else if (type == "InputMuteStateChanged") {
        if (textEquals(data, "inputName", input_)) applyIndicator(flag(data, "inputMuted"));
    } else if (type == "StudioModeStateChanged") {
        applyIndicator(flag(data, "studioModeEnabled"));
    } else if (type == "CurrentProgramSceneChanged") {
        applyIndicator(textEquals(data, "sceneName", scene_));
    } else if (type == "SceneItemEnableStateChanged") {
        const auto id = data.find("sceneItemId");
        const bool sameItem = id == data.end() ? !sceneItemID_
                                               : id->is_number_integer() && sceneItemID_ &&
                                                     id->get<std::int64_t>() == *sceneItemID_;
        if (textEquals(data, "sceneName", scene_) && sameItem) {
            applyIndicator(flag(data, "sceneItemEnabled"));
        }
    } else if (type == "SceneItemListReindexed") {
        readState();
    } else if (type == "SourceFilterEnableStateChanged") {
        if (textEquals(data, "sourceName", input_) && textEquals(data, "filterName", item_)) {
            applyIndicator(flag(data, "filterEnabled"));
        }
    } else {
        // The output events: stream, record, virtual camera and replay buffer.
        applyIndicator(flag(data, "outputActive"));
    }
}

void OBSTarget::applyIndicator(bool state) {
    if (isOn_ == state) return;
    isOn_ = state;
    if (onIndicatorChange) onIndicatorChange(state);
}

void OBSTarget::applyVolume(double decibels) {
    if (onExternalChange) onExternalChange(OBSClient::faderPosition(decibels));
    if (onValueText) onValueText(volumeText(decibels));
}

void OBSTarget::reportConnection() {
    const std::optional<TargetStatus> status = std::visit(
        Overloaded{
            [](const OBSState::Connected&) -> std::optional<TargetStatus> { return std::nullopt; },
            [](const OBSState::Failed& f) -> std::optional<TargetStatus> {
                return TargetStatus::error("Can't reach OBS: " + f.message);
            },
            [](const OBSState::Idle&) -> std::optional<TargetStatus> {
                return TargetStatus::info("Connecting to OBS\u2026");
            },
            [](const OBSState::Connecting&) -> std::optional<TargetStatus> {
                return TargetStatus::info("Connecting to OBS\u2026");
            },
            [this](const OBSState::NotRunning&) -> std::optional<TargetStatus> {
                return TargetStatus::error(client_.isInstalled() ? "OBS isn't running"
                                                                 : "OBS isn't installed");
            },
            [](const OBSState::ServerOff&) -> std::optional<TargetStatus> {
                return TargetStatus::error(
                    "Turn on OBS's WebSocket server (Tools \u203A WebSocket Server Settings)");
            },
            [](const OBSState::AuthFailed&) -> std::optional<TargetStatus> {
                return TargetStatus::error("OBS refused the password (see Settings \u203A OBS)");
            },
        },
        client_.state().get());
    report(status);
}

void OBSTarget::report(std::optional<TargetStatus> status) {
    if (onStatusChange) onStatusChange(std::move(status));
}

}  // namespace veldrin
