#include "VeldrinCore/Targets/Hue/HueLightTarget.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/Hue/HueBridgeQueue.h"
#include "VeldrinCore/Targets/Hue/HueEventStream.h"
#include "VeldrinCore/Targets/Hue/HueLightServices.h"

namespace veldrin {
namespace {

constexpr int kMaxBri = 254;
constexpr int kMaxSat = 254;
constexpr int kMaxHue = 65535;
// Mirek at the ends of a temperature control: 500 (2000 K, warm) at 0, 153 (cool) at 1.
constexpr double kWarmestMirek = 500;
constexpr double kMirekRange = 347;
// Below this saturation a colour counts as white and the LED shows none.
constexpr std::int64_t kLeastColorfulSat = 41;
// A colour turn keeps a known saturation from this on, and makes the light saturated below.
constexpr std::int64_t kLeastKeptSat = 30;

double clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

int rounded(double value) {
    return static_cast<int>(std::lround(value));
}

const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

const Json* objectMember(const Json& object, const char* key) {
    const Json* value = member(object, key);
    return value && value->is_object() ? value : nullptr;
}

std::optional<std::int64_t> integerMember(const Json* object, const char* key) {
    if (!object) return std::nullopt;
    const Json* value = member(*object, key);
    if (!value || !value->is_number_integer()) return std::nullopt;
    if (value->is_number_unsigned() &&
        value->get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
    }
    return value->get<std::int64_t>();
}

std::optional<double> numberMember(const Json* object, const char* key) {
    if (!object) return std::nullopt;
    const Json* value = member(*object, key);
    if (!value || !value->is_number()) return std::nullopt;
    return value->get<double>();
}

std::optional<bool> boolMember(const Json* object, const char* key) {
    if (!object) return std::nullopt;
    const Json* value = member(*object, key);
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

std::optional<std::string> textMember(const Json* object, const char* key) {
    if (!object) return std::nullopt;
    const Json* value = member(*object, key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

}  // namespace

HueLightTarget::HueLightTarget(HueLightServices& services, const NetworkSettings& settings,
                               std::string_view parameter, HueControl control)
    : services_(services),
      settings_(settings),
      control_(control),
      resource_(HueResourcePath::parse(parameter)),
      queue_(services.queue(settings)),
      id_(queue_->makeListenerID()) {}

HueLightTarget::~HueLightTarget() {
    if (!isStopped_) stop();
}

std::shared_ptr<HueLightTarget> HueLightTarget::make(HueLightServices& services,
                                                     const EncoderMapping& mapping,
                                                     const AppConfig& config) {
    return std::make_shared<HueLightTarget>(services, config.network, mapping.parameter,
                                            mapping.hueControl);
}

// MARK: following the light

void HueLightTarget::start() {
    if (settings_.hueBridgeHost.empty() || settings_.hueAppKey.empty()) {
        report(TargetStatus::error(kNotPaired));
        return;
    }
    if (!resource_) {
        report(TargetStatus::error(kNoResource));
        return;
    }
    poll();
    std::weak_ptr<HueLightTarget> weak = weak_from_this();
    queue_->listenForColor(resource_->path, id_, [weak](std::optional<double> hue) {
        auto self = weak.lock();
        if (self && !self->isStopped_) self->tellColor(hue);
    });
    events_ = services_.eventStream(settings_);
    eventListener_ = events_->listen(resource_->path, [weak](const Json& update) {
        auto self = weak.lock();
        if (!self || self->isStopped_ || !self->isQuiet()) return;
        // A group's colour comes from its member lights' updates, not its own.
        self->applyEvent(update, !self->resource_->isGroup);
    });
    connectionObserver_ = events_->isConnected().changed.connect([weak](bool connected) {
        auto self = weak.lock();
        if (!self || self->isStopped_) return;
        self->scheduleTimer(connected ? kConnectedPollInterval : kDisconnectedPollInterval);
        if (!connected) self->poll();
    });
    scheduleTimer(events_->isConnected().get() ? kConnectedPollInterval
                                               : kDisconnectedPollInterval);
}

void HueLightTarget::stop() {
    isStopped_ = true;
    if (resource_) queue_->stopListeningForColor(resource_->path, id_);
    pollTimer_.cancel();
    if (events_ && eventListener_) events_->stopListening(*eventListener_);
    eventListener_.reset();
    connectionObserver_.disconnect();
    if (events_) {
        for (const auto& [path, listener] : memberListeners_) events_->stopListening(listener);
    }
    memberListeners_.clear();
}

void HueLightTarget::scheduleTimer(double interval) {
    std::weak_ptr<HueLightTarget> weak = weak_from_this();
    pollTimer_ = services_.scheduler().every(interval, [weak] {
        if (auto self = weak.lock()) self->poll();
    });
}

double HueLightTarget::echoWindow() const {
    return resource_ && resource_->isGroup ? kGroupEchoWindow : kLightEchoWindow;
}

// No local change within the echo window: what the bridge reports is not an echo.
bool HueLightTarget::isQuiet() const {
    return !lastWrite_ || services_.clock().now() - *lastWrite_ > echoWindow();
}

void HueLightTarget::poll() {
    if (isStopped_ || !resource_ || isPolling_ || !isQuiet()) return;
    isPolling_ = true;
    std::weak_ptr<HueLightTarget> weak = weak_from_this();
    queue_->request("GET", resource_->path, std::nullopt, [weak](const HueReply& reply) {
        if (auto self = weak.lock()) self->polled(reply);
    });
}

void HueLightTarget::polled(const HueReply& reply) {
    isPolling_ = false;
    // A turn or press during the request makes its reply stale.
    if (isStopped_ || !isQuiet()) return;
    if (const auto* error = std::get_if<HueAPIError>(&reply)) {
        report(TargetStatus::error(error->isUnauthorized ? std::string(kKeyRefused)
                                                         : "Hue: " + error->message));
        return;
    }
    const Json& resource = std::get<Json>(reply);
    if (!resource.is_object()) return;
    apply(resource);
    const auto name = textMember(&resource, "name");
    report(TargetStatus::info(name ? "Hue: " + *name : std::string("Hue connected")));
}

// A polled state: "lights/<id>" carries "state", "groups/<n>" carries "action" and
// "state.any_on".
void HueLightTarget::apply(const Json& resource) {
    const bool isGroup = resource_->isGroup;
    if (isGroup) {
        const Json* lights = member(resource, "lights");
        if (lights && lights->is_array() &&
            std::all_of(lights->begin(), lights->end(),
                        [](const Json& id) { return id.is_string(); })) {
            listenToMembers(*lights);
        }
    }
    const Json* state = objectMember(resource, isGroup ? "action" : "state");
    const std::optional<bool> on =
        isGroup ? boolMember(objectMember(resource, "state"), "any_on") : boolMember(state, "on");
    const auto bri = integerMember(state, "bri");
    const auto hue = integerMember(state, "hue");
    const auto sat = integerMember(state, "sat");
    const auto ct = integerMember(state, "ct");
    const auto mode = textMember(state, "colormode");

    if (!isGroup && state) canDim_ = bri.has_value();
    if (mode) colorMode_ = mode;
    if (hue) hasColor_ = true;
    if (bri) lastBri_ = bri;
    if (ct) lastCT_ = ct;
    if (on) setOn(*on);
    if (mode == "ct") {
        lastSat_ = 0;
    } else if (sat) {
        lastSat_ = sat;
    }

    if (!mode) {
        tellColor(std::nullopt);
    } else if (hue && (mode == "hs" || mode == "xy") && !(sat && *sat < kLeastColorfulSat)) {
        tellColor(clamp01(static_cast<double>(*hue) / kMaxHue));
    } else if (mode == "ct" && ct) {
        tellColor(temperatureHue(static_cast<double>(*ct)));
    } else {
        tellColor(std::nullopt);
    }

    switch (control_) {
        case HueControl::brightness:
            if (bri) tellRing(isOn_ ? static_cast<double>(*bri) / kMaxBri : 0.0);
            break;
        case HueControl::color:
            if (hue) tellRing(static_cast<double>(*hue) / kMaxHue);
            break;
        case HueControl::saturation:
            if (sat) tellRing(static_cast<double>(*sat) / kMaxSat);
            break;
        case HueControl::temperature:
            if (ct) tellRing((kWarmestMirek - static_cast<double>(*ct)) / kMirekRange);
            break;
    }
    showMode();
}

// One changed resource from the event stream, in the bridge's v2 form.
void HueLightTarget::applyEvent(const Json& resource, bool colors) {
    if (auto on = boolMember(objectMember(resource, "on"), "on")) setOn(*on);
    if (control_ == HueControl::brightness) {
        if (auto percent = numberMember(objectMember(resource, "dimming"), "brightness")) {
            tellRing(isOn_ ? *percent / 100 : 0.0);
        }
    }
    // A colour another target set less than 3 s ago outranks the bridge's report.
    if (!colors || (resource_ && queue_->colorRecentlySet(resource_->path))) return;
    const Json* color = objectMember(resource, "color");
    const Json* xy = color ? objectMember(*color, "xy") : nullptr;
    const auto x = numberMember(xy, "x");
    const auto y = numberMember(xy, "y");
    if (x && y) {
        const auto [hue, sat] = hueAndSaturation(*x, *y);
        lastSat_ = sat;
        tellColor(sat < kLeastColorfulSat
                      ? std::nullopt
                      : std::optional<double>(static_cast<double>(hue) / kMaxHue));
        if (control_ == HueControl::saturation) tellRing(static_cast<double>(sat) / kMaxSat);
        if (control_ == HueControl::color) tellRing(static_cast<double>(hue) / kMaxHue);
        return;
    }
    const Json* temperature = objectMember(resource, "color_temperature");
    const auto valid = boolMember(temperature, "mirek_valid");
    const auto mirek = numberMember(temperature, "mirek");
    if (valid == true && mirek) {
        lastSat_ = 0;
        tellColor(temperatureHue(*mirek));
        if (control_ == HueControl::temperature) tellRing((kWarmestMirek - *mirek) / kMirekRange);
    }
}

// A group follows its member lights for its LED colour; their on state and brightness are
// the group's own business.
void HueLightTarget::listenToMembers(const Json& lightIDs) {
    if (!events_) return;
    std::set<std::string> wanted;
    for (const Json& id : lightIDs) wanted.insert("lights/" + id.get<std::string>());
    for (auto entry = memberListeners_.begin(); entry != memberListeners_.end();) {
        if (wanted.count(entry->first) == 0) {
            events_->stopListening(entry->second);
            entry = memberListeners_.erase(entry);
        } else {
            ++entry;
        }
    }
    std::weak_ptr<HueLightTarget> weak = weak_from_this();
    for (const std::string& path : wanted) {
        if (memberListeners_.count(path) > 0) continue;
        memberListeners_[path] = events_->listen(path, [weak](const Json& update) {
            auto self = weak.lock();
            if (!self || self->isStopped_ || !self->isQuiet()) return;
            Json colorOnly = update;
            colorOnly.erase("on");
            colorOnly.erase("dimming");
            self->applyEvent(colorOnly, true);
        });
    }
}

// MARK: local changes

void HueLightTarget::noteWrite() {
    lastWrite_ = services_.clock().now();
}

void HueLightTarget::encoderChanged(double level) {
    const double v = clamp01(level);
    noteWrite();
    Command command;
    command.on = true;
    switch (control_) {
        case HueControl::brightness:
            isOn_ = v > 0;
            command.on = isOn_;
            if (v > 0) {
                const int bri = std::max(rounded(v * kMaxBri), 1);
                lastBri_ = bri;
                command.bri = bri;
            }
            break;
        case HueControl::color:
            isOn_ = true;
            command.hue = rounded(v * kMaxHue);
            if (!(lastSat_ && *lastSat_ >= kLeastKeptSat)) {
                command.sat = kMaxSat;
                lastSat_ = kMaxSat;
            }
            tellColor(v);
            announceColor(v);
            colorMode_ = "hs";
            break;
        case HueControl::saturation: {
            isOn_ = true;
            const int sat = rounded(v * kMaxSat);
            lastSat_ = sat;
            command.sat = sat;
            colorMode_ = "hs";
            break;
        }
        case HueControl::temperature: {
            isOn_ = true;
            const double mirek = kWarmestMirek - kMirekRange * v;
            const double hue = temperatureHue(mirek);
            tellColor(hue);
            announceColor(hue);
            colorMode_ = "ct";
            const int ct = rounded(mirek);
            lastCT_ = ct;
            command.ct = ct;
            break;
        }
    }
    if (onIndicatorChange) onIndicatorChange(isOn_);
    showMode();
    submit(command);
}

void HueLightTarget::pushChanged(bool isPressed) {
    if (!isPressed) return;
    noteWrite();
    isOn_ = !isOn_;
    if (onIndicatorChange) onIndicatorChange(isOn_);
    showMode();
    submit(Command{isOn_, {}, {}, {}, {}});
}

void HueLightTarget::recall(std::optional<double> value, std::optional<bool> isOn) {
    if (isOn == false) {
        noteWrite();
        isOn_ = false;
        if (onIndicatorChange) onIndicatorChange(false);
        submit(Command{false, {}, {}, {}, {}});
    } else if (value) {
        encoderChanged(*value);
    } else if (isOn == true && !isOn_) {
        noteWrite();
        isOn_ = true;
        if (onIndicatorChange) onIndicatorChange(true);
        submit(Command{true, {}, {}, {}, {}});
    }
}

void HueLightTarget::announceColor(std::optional<double> hue) {
    if (!resource_) return;
    queue_->announceColor(hue, resource_->path, id_);
    for (const auto& [path, listener] : memberListeners_) queue_->announceColor(hue, path, id_);
}

// MARK: sending

void HueLightTarget::submit(const Command& command) {
    if (!sender_) {
        std::weak_ptr<HueLightTarget> weak = weak_from_this();
        const double interval =
            resource_ && resource_->isGroup ? kGroupSendInterval : kLightSendInterval;
        sender_ = std::make_unique<LatestValueSender<Command>>(
            services_.scheduler(), interval,
            [weak](const Command& next, std::function<void()> done) {
                if (auto self = weak.lock()) {
                    self->send(next, std::move(done));
                } else {
                    done();
                }
            });
    }
    sender_->submit(command);
}

void HueLightTarget::send(const Command& command, std::function<void()> done) {
    if (isStopped_ || !resource_) {
        done();
        return;
    }
    const bool isGroup = resource_->isGroup;
    const double now = services_.clock().now();
    Json body = Json::object();
    // Tenths of a second: a group fades a little so its lights change together.
    body["transitiontime"] = isGroup ? 8 : 1;
    const bool repeatsKnownOn =
        bridgeOn_ == command.on && lastSend_ && now - *lastSend_ <= kOnRepeatWindow;
    if (!repeatsKnownOn) body["on"] = command.on;
    if (command.bri && canDim_) body["bri"] = *command.bri;
    if (command.hue) body["hue"] = *command.hue;
    if (command.sat) body["sat"] = *command.sat;
    if (command.ct) body["ct"] = *command.ct;
    if (body.size() == 1) {
        done();
        return;
    }
    std::weak_ptr<HueLightTarget> weak = weak_from_this();
    const bool on = command.on;
    queue_->request("PUT", resource_->path + (isGroup ? "/action" : "/state"), std::move(body),
                    [weak, on, now, done = std::move(done)](const HueReply& reply) {
                        if (auto self = weak.lock()) self->sent(reply, on, now);
                        done();
                    });
}

// Only a command the bridge took tells what the bridge now holds: after a failure the next
// command carries "on" again.
void HueLightTarget::sent(const HueReply& reply, bool on, double sentAt) {
    if (isStopped_) return;
    if (const auto* error = std::get_if<HueAPIError>(&reply)) {
        report(TargetStatus::error("Hue: " + error->message));
        return;
    }
    bridgeOn_ = on;
    lastSend_ = sentAt;
}

// MARK: reporting

void HueLightTarget::setOn(bool on) {
    isOn_ = on;
    bridgeOn_ = on;
    if (onIndicatorChange) onIndicatorChange(on);
}

void HueLightTarget::report(std::optional<TargetStatus> status) {
    if (onStatusChange) onStatusChange(std::move(status));
}

void HueLightTarget::tellRing(double position) {
    if (onExternalChange) onExternalChange(clamp01(position));
}

void HueLightTarget::tellColor(std::optional<double> hue) {
    if (onColorChange) onColorChange(hue);
}

void HueLightTarget::showMode() {
    const bool ctMode = colorMode_ == "ct";
    const bool colorMode = colorMode_.has_value() && !ctMode;
    std::optional<std::string> reason;
    std::optional<std::string> text;
    switch (control_) {
        case HueControl::color:
        case HueControl::saturation:
            if (ctMode) {
                reason = "The light is white: turn to give it a color";
                text = "White";
            }
            break;
        case HueControl::temperature:
            if (colorMode && hasColor_) {
                reason = "The light is showing a color: turn to make it white";
                text = "Color";
            } else if (ctMode && lastCT_) {
                const double mirek = static_cast<double>(std::max<std::int64_t>(*lastCT_, 1));
                text = std::to_string(std::lround(1'000'000.0 / mirek / 50) * 50) + " K";
            }
            break;
        case HueControl::brightness:
            if (hasColor_ && colorMode_) {
                if (!isOn_) {
                    text = "Off";
                } else {
                    const long percent =
                        lastBri_ ? std::lround(static_cast<double>(*lastBri_) / kMaxBri * 100)
                                 : 100;
                    // "% · ": percent sign, space, middle dot (U+00B7), space.
                    text = std::to_string(percent) + "% \u00B7 " + (ctMode ? "White" : "Color");
                }
            }
            break;
    }
    if (onInactiveChange) onInactiveChange(reason);
    if (onValueText) onValueText(text);
}

// MARK: colour arithmetic

std::pair<int, int> HueLightTarget::hueAndSaturation(double x, double y) {
    if (y <= 0) return {0, 0};
    // XYZ with Y = 1, then linear RGB (no gamma), normalised to the brightest component.
    const double bigX = x / y;
    const double bigZ = (1 - x - y) / y;
    double r = std::max(1.656492 * bigX - 0.354851 - 0.255038 * bigZ, 0.0);
    double g = std::max(-0.707196 * bigX + 1.655397 + 0.036152 * bigZ, 0.0);
    double b = std::max(0.051713 * bigX - 0.121364 + 1.01153 * bigZ, 0.0);
    const double m = std::max({r, g, b, 1e-9});
    r /= m;
    g /= m;
    b /= m;
    const double maximum = std::max({r, g, b});
    const double minimum = std::min({r, g, b});
    const double d = maximum - minimum;
    double h = 0;
    if (d > 0) {
        if (maximum == r) {
            h = (g - b) / d;
        } else if (maximum == g) {
            h = (b - r) / d + 2;
        } else {
            h = (r - g) / d + 4;
        }
        h /= 6;
        h -= std::trunc(h);
        if (h < 0) h += 1;
    }
    const double s = maximum > 0 ? d / maximum * kMaxSat : 0;
    return {rounded(h * kMaxHue), rounded(s)};
}

double HueLightTarget::temperatureHue(double mirek) {
    const double kelvin = mirek > 1 ? 1'000'000.0 / mirek : 1'000'000.0;
    if (kelvin < 4500) return 0.06 + 0.09 * clamp01((kelvin - 2000) / 2500);
    return 0.5 + 0.1 * clamp01((kelvin - 4500) / 2000);
}

}  // namespace veldrin
