#include "VeldrinCore/Targets/RadioRA2/RadioRA2Target.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {
namespace {

// The level as a whole percentage, halves away from zero.
std::string percentText(double percent) {
    return std::to_string(static_cast<long long>(std::round(percent))) + "%";
}

}  // namespace

RadioRA2Target::RadioRA2Target(const EncoderMapping& mapping, RadioRA2& client,
                               Scheduler& scheduler, const Clock& clock)
    : id_(mapping.ra2ID),
      button_(mapping.ra2Button),
      // A negative button number means nothing; such a mapping drives the output.
      mode_(mapping.ra2ID < 1        ? Mode::nothing
            : mapping.ra2Button >= 1 ? Mode::keypadButton
                                     : Mode::output),
      client_(client),
      scheduler_(scheduler),
      clock_(clock) {}

RadioRA2Target::~RadioRA2Target() {
    stop();
}

void RadioRA2Target::start() {
    if (started_) return;
    started_ = true;
    client_.retain();
    observer_ = client_.changed.connect([this] { scheduleUpdate(); });
    update();
}

void RadioRA2Target::stop() {
    if (!started_) return;
    started_ = false;
    observer_.disconnect();
    pendingUpdate_.cancel();
    client_.release();
}

// Changes come in bursts (state, then levels); one update on the next turn sees them all.
void RadioRA2Target::scheduleUpdate() {
    if (pendingUpdate_.isActive()) return;
    pendingUpdate_ = scheduler_.after(0, [this] { update(); });
}

void RadioRA2Target::update() {
    reportStatus();
    if (mode_ == Mode::keypadButton) reportButton();
    if (mode_ == Mode::output) reportOutput();
}

void RadioRA2Target::reportStatus() {
    std::optional<TargetStatus> status;
    const auto& state = *client_.state;
    switch (state.kind) {
        case RadioRA2::State::Kind::idle:
        case RadioRA2::State::Kind::connecting:
        case RadioRA2::State::Kind::loggingIn:
            status = TargetStatus::info(kConnecting);
            break;
        case RadioRA2::State::Kind::connected:
            break;
        case RadioRA2::State::Kind::failed:
            status = TargetStatus::error(state.message);
            break;
    }
    if (statusShown_ && status == shownStatus_) return;
    statusShown_ = true;
    shownStatus_ = status;
    if (onStatusChange) onStatusChange(status);
}

void RadioRA2Target::reportButton() {
    const auto found = client_.leds->find(std::to_string(id_) + ":" + std::to_string(button_));
    if (found == client_.leds->end()) return;
    if (shownIsOn_ == found->second) return;
    shownIsOn_ = found->second;
    if (onIndicatorChange) onIndicatorChange(found->second);
}

void RadioRA2Target::reportOutput() {
    const auto found = client_.levels->find(id_);
    if (found == client_.levels->end()) return;
    const double level = found->second;
    if (level > 0) lastOnLevel_ = level;
    const bool withinEcho = lastLocalTurn_ && clock_.now() - *lastLocalTurn_ <= kEchoWindow;
    if (shownLevel_ != level && !withinEcho) {
        shownLevel_ = level;
        // The repeater's level is stored unclamped; the ring shows it within 0…1.
        if (onExternalChange) onExternalChange(std::clamp(level / 100.0, 0.0, 1.0));
        if (onValueText) onValueText(percentText(level));
    }
    const bool isOn = level > 0;
    if (shownIsOn_ != isOn) {
        shownIsOn_ = isOn;
        if (onIndicatorChange) onIndicatorChange(isOn);
    }
}

void RadioRA2Target::setLevel(double percent) {
    client_.setLevel(id_, percent);
}

void RadioRA2Target::encoderChanged(double level) {
    if (mode_ != Mode::output) return;
    lastLocalTurn_ = clock_.now();
    setLevel(level * 100);
    if (onValueText) onValueText(percentText(level * 100));
}

void RadioRA2Target::pushChanged(bool isPressed) {
    if (mode_ == Mode::keypadButton) {
        if (isPressed) {
            client_.press(id_, button_);
        } else {
            client_.release(id_, button_);
        }
        return;
    }
    if (mode_ != Mode::output || !isPressed) return;
    const auto found = client_.levels->find(id_);
    setLevel(found != client_.levels->end() && found->second > 0 ? 0.0 : lastOnLevel_);
}

void RadioRA2Target::recall(std::optional<double> value, std::optional<bool> isOn) {
    if (mode_ != Mode::output) return;
    if (value) {
        encoderChanged(isOn.value_or(true) ? *value : 0.0);
    } else if (isOn) {
        setLevel(*isOn ? lastOnLevel_ : 0.0);
    }
}

}  // namespace veldrin
