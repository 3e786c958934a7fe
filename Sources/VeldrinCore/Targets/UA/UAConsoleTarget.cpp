#include "VeldrinCore/Targets/UA/UAConsoleTarget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Targets/UA/UAControlLabel.h"
#include "VeldrinCore/Targets/UA/UAMixerClient.h"
#include "VeldrinCore/Targets/UA/UAPath.h"
#include "VeldrinCore/Targets/UA/UASoloWatcher.h"
#include "VeldrinCore/Targets/UA/UAValue.h"

namespace veldrin {

namespace {

constexpr std::string_view kAltMonSelection = "/AltMonSelection";
constexpr std::string_view kNormalizedValue = "/NormalizedValue";
constexpr std::string_view kTapered = "Tapered";

// "/devices/0" of "/devices/0/inputs/3".
std::string devicePathOf(const std::string& channel) {
    std::string path;
    const auto parts = UAPath::components(channel);
    for (std::size_t i = 0; i < parts.size() && i < 2; ++i) path += "/" + std::string(parts[i]);
    return path;
}

}  // namespace

UAConsoleTarget::UAConsoleTarget(std::string channel, const std::string& turn,
                                 const std::string& push, UAMixerClient& client,
                                 UASoloWatcher& soloWatcher, const Clock& clock)
    : client_(client),
      soloWatcher_(soloWatcher),
      clock_(clock),
      channel_(std::move(channel)),
      devicePath_(devicePathOf(channel_)) {
    if (turn == UAControlLabel::meter) {
        if (!channel_.empty()) {
            meterPaths_ = {channel_ + "/meters/0/MeterLevel", channel_ + "/meters/1/MeterLevel"};
        }
    } else {
        turnPath_ = UAControlLabel::fullPath(turn, channel_);
    }
    pushPath_ = UAControlLabel::fullPath(push, channel_);
    if (turnPath_) {
        const std::string& path = *turnPath_;
        if (path.ends_with(kNormalizedValue)) {
            displayPath_ = DisplayPath{
                path.substr(0, path.size() - std::string_view("NormalizedValue").size()) +
                    "StringValue",
                true};
        } else if (path.ends_with(kTapered)) {
            displayPath_ = DisplayPath{path.substr(0, path.size() - kTapered.size()), false};
        }
    }
}

void UAConsoleTarget::start() {
    if (!turnPath_ && !pushPath_ && meterPaths_.empty()) {
        report(TargetStatus::error(kNoChannel));
        return;
    }
    std::weak_ptr<UAConsoleTarget> weak = weak_from_this();
    connectionObserver_ = client_.observeConnection([weak](bool connected) {
        if (auto self = weak.lock()) self->connectionChanged(connected);
    });
    if (turnPath_) subscribe(*turnPath_, &UAConsoleTarget::turnValueChanged);
    if (pushPath_) subscribe(*pushPath_, &UAConsoleTarget::pushValueChanged);
    if (channel_.find("/inputs/") != std::string::npos) {
        subscribe(channel_ + "/Solo", &UAConsoleTarget::soloChanged);
        if (controlsMonitorMix()) {
            subscribe(channel_ + "/SoloSafe", &UAConsoleTarget::soloSafeChanged);
            soloObserver_ =
                soloWatcher_.observe(devicePath_, [weak](const std::set<std::string>& soloed) {
                    auto self = weak.lock();
                    if (!self) return;
                    self->soloedOnDevice_ = soloed;
                    self->updateSilenced();
                });
        }
    }
    for (const auto& path : meterPaths_) {
        subscriptions_.push_back(client_.subscribe(path, [weak, path](const Json& value) {
            if (auto self = weak.lock()) self->meterChanged(path, value);
        }));
    }
    if (displayPath_) subscribe(displayPath_->path, &UAConsoleTarget::displayChanged);
}

template <typename Handler>
void UAConsoleTarget::subscribe(const std::string& path, Handler handler) {
    std::weak_ptr<UAConsoleTarget> weak = weak_from_this();
    subscriptions_.push_back(client_.subscribe(path, [weak, handler](const Json& value) {
        if (auto self = weak.lock()) ((*self).*handler)(value);
    }));
}

void UAConsoleTarget::stop() {
    ++checkGeneration_;
    disconnectAll(subscriptions_);
    soloObserver_.disconnect();
    connectionObserver_.disconnect();
}

// The monitor mix is what a solo silences; a control of a send is heard elsewhere.
bool UAConsoleTarget::controlsMonitorMix() const {
    const auto& path = turnPath_ ? turnPath_ : pushPath_;
    return !path || path->find("/sends/") == std::string::npos;
}

void UAConsoleTarget::connectionChanged(bool connected) {
    if (connected) {
        checkPaths();
    } else {
        report(TargetStatus::error(kNotRunning));
    }
}

// Reads the turn (for its range and default), the push and the first meter one after the
// other, then reports the missing ones. A check that a newer one replaced reports nothing.
void UAConsoleTarget::checkPaths() {
    checkNext(++checkGeneration_, 0, std::make_shared<std::vector<std::string>>());
}

void UAConsoleTarget::checkNext(std::uint64_t generation, std::size_t step,
                                std::shared_ptr<std::vector<std::string>> missing) {
    std::optional<std::string> path;
    while (!path && step < 3) {
        if (step == 0) path = turnPath_;
        if (step == 1) path = pushPath_;
        if (step == 2 && !meterPaths_.empty()) path = meterPaths_.front();
        if (!path) ++step;
    }
    if (!path) {
        reportCheck(*missing);
        return;
    }
    std::weak_ptr<UAConsoleTarget> weak = weak_from_this();
    client_.get(*path,
                [weak, generation, step, missing, path = *path](const std::optional<Json>& data) {
                    auto self = weak.lock();
                    if (!self || self->checkGeneration_ != generation) return;
                    if (step == 0) {
                        if (data && data->is_object()) {
                            self->readRange(*data);
                        } else {
                            missing->push_back(path);
                        }
                    } else if (!data) {
                        missing->push_back(path);
                    }
                    self->checkNext(generation, step + 1, missing);
                });
}

void UAConsoleTarget::readRange(const Json& data) {
    const auto member = [&](const char* key) -> std::optional<double> {
        const auto found = data.find(key);
        if (found == data.end()) return std::nullopt;
        return UAValue::number(*found);
    };
    const auto low = member("min"), high = member("max");
    if (low && high && *low < *high) {
        rangeLow_ = *low;
        rangeHigh_ = *high;
        if (lastRawTurn_ && onExternalChange) onExternalChange(knobPosition(*lastRawTurn_));
    }
    turnDefault_ = member("default");
}

void UAConsoleTarget::reportCheck(const std::vector<std::string>& missing) {
    if (!client_.isConnected()) return;
    if (missing.empty()) {
        report(std::nullopt);
        return;
    }
    std::string text = kNotFound;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (i > 0) text += ", ";
        text += missing[i];
    }
    report(TargetStatus::error(text));
}

double UAConsoleTarget::knobPosition(double value) const {
    const double position = (value - rangeLow_) / (rangeHigh_ - rangeLow_);
    if (!(position > 0)) return 0;
    return std::min(position, 1.0);
}

void UAConsoleTarget::encoderChanged(double level) {
    if (!turnPath_) return;
    lastLocalTurn_ = clock_.now();
    client_.set(*turnPath_, rangeLow_ + level * (rangeHigh_ - rangeLow_));
}

void UAConsoleTarget::turnValueChanged(const Json& value) {
    const auto number = UAValue::number(value);
    if (!number || !std::isfinite(*number)) return;
    lastRawTurn_ = *number;
    // Within the echo window this is the mixer repeating the control's own turn.
    if (lastLocalTurn_ && clock_.now() - *lastLocalTurn_ <= kEchoWindow) return;
    if (onExternalChange) onExternalChange(knobPosition(*number));
}

void UAConsoleTarget::pushValueChanged(const Json& value) {
    const auto on = UAValue::truth(value);
    if (!on) return;
    pushState_ = *on;
    if (onIndicatorChange) onIndicatorChange(*on);
}

void UAConsoleTarget::pushChanged(bool isPressed) {
    if (!isPressed || !pushPath_ || !client_.isConnected()) return;
    applyPress();
}

// The LED changes at once; Console's own report follows through the push subscription.
void UAConsoleTarget::applyPress() {
    const bool on = !pushState_.value_or(false);
    pushState_ = on;
    if (onIndicatorChange) onIndicatorChange(on);
    setSwitch(*pushPath_, on);
}

// The device's alternate-monitor switch takes 1 or 0; every other switch true or false.
void UAConsoleTarget::setSwitch(const std::string& path, bool on) {
    if (path.ends_with(kAltMonSelection)) {
        client_.setInteger(path, on ? 1 : 0);
    } else {
        client_.setBool(path, on);
    }
}

void UAConsoleTarget::recall(std::optional<double> value, std::optional<bool> isOn) {
    if (value) encoderChanged(*value);
    if (!isOn || !pushPath_) return;
    if (pushState_ == isOn) return;
    pushState_ = *isOn;
    if (onIndicatorChange) onIndicatorChange(*isOn);
    if (client_.isConnected()) setSwitch(*pushPath_, *isOn);
}

std::optional<double> UAConsoleTarget::resetToDefault() {
    if (!turnPath_ || !turnDefault_) return std::nullopt;
    client_.set(*turnPath_, *turnDefault_);
    return knobPosition(*turnDefault_);
}

void UAConsoleTarget::toggle(const std::string& name, std::function<void(bool)> completion) {
    const auto path = UAControlLabel::fullPath(name, channel_);
    if (!path || !client_.isConnected()) return;
    if (path == pushPath_) {
        applyPress();
        if (completion) completion(*pushState_);
        return;
    }
    std::weak_ptr<UAConsoleTarget> weak = weak_from_this();
    client_.get(*path + "/value", [weak, path = *path, completion = std::move(completion)](
                                      const std::optional<Json>& data) {
        auto self = weak.lock();
        if (!self || !data) return;
        const auto wasOn = UAValue::truth(*data);
        if (!wasOn) return;
        if (self->client_.isConnected()) self->setSwitch(path, !*wasOn);
        if (completion) completion(!*wasOn);
    });
}

void UAConsoleTarget::soloChanged(const Json& value) {
    isOwnSolo_ = UAValue::truth(value).value_or(false);
    if (onAlertChange) onAlertChange(isOwnSolo_);
    updateSilenced();
}

void UAConsoleTarget::soloSafeChanged(const Json& value) {
    isSoloSafe_ = UAValue::truth(value).value_or(false);
    updateSilenced();
}

// Silenced while another input of the device is soloed and this one is neither soloed nor
// solo-safe.
void UAConsoleTarget::updateSilenced() {
    const bool silenced = !soloedOnDevice_.empty() && !isOwnSolo_ &&
                          !soloedOnDevice_.contains(channel_) && !isSoloSafe_;
    if (silenced == isSilenced_) return;
    isSilenced_ = silenced;
    if (onSilencedChange) onSilencedChange(silenced);
}

// The ring and text show the louder of the two meters.
void UAConsoleTarget::meterChanged(const std::string& path, const Json& value) {
    const auto level = UAValue::number(value);
    if (!level) return;
    meterLevels_[path] = *level;
    double loudest = *level;
    for (const auto& [meter, stored] : meterLevels_) loudest = std::max(loudest, stored);
    if (onExternalChange) {
        onExternalChange(std::clamp((loudest - kMeterFloor) / -kMeterFloor, 0.0, 1.0));
    }
    if (onValueText) onValueText(decibelText(loudest));
}

void UAConsoleTarget::displayChanged(const Json& value) {
    if (displayPath_->isText) {
        if (onValueText) {
            onValueText(value.is_string() ? std::optional(value.get<std::string>()) : std::nullopt);
        }
        return;
    }
    if (const auto level = UAValue::number(value); level && onValueText) {
        onValueText(decibelText(*level));
    }
}

std::string UAConsoleTarget::decibelText(double level) {
    if (!(level > -96)) return "\u2212\u221E dB";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f dB", level);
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

void UAConsoleTarget::report(std::optional<TargetStatus> status) {
    if (onStatusChange) onStatusChange(std::move(status));
}

}  // namespace veldrin
