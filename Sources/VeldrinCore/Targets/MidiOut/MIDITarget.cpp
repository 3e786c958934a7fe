#include "VeldrinCore/Targets/MidiOut/MIDITarget.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Targets/MidiOut/VirtualMIDIPort.h"

namespace veldrin {

namespace {

std::uint8_t clamped(std::int64_t value, std::int64_t low, std::int64_t high) {
    return static_cast<std::uint8_t>(std::clamp(value, low, high));
}

}  // namespace

MIDITarget::MIDITarget(const EncoderMapping& mapping, VirtualMIDIPort& port, Scheduler& scheduler)
    : port_(port),
      scheduler_(scheduler),
      channel_(static_cast<std::uint8_t>(clamped(mapping.effectiveMIDIChannel(), 1, 16) - 1)),
      turn_(mapping.midiTurn),
      turnCC_(clamped(mapping.effectiveMIDITurnCC(), 0, 127)),
      push_(mapping.midiPush),
      pushNumber_(clamped(mapping.effectiveMIDIPushNumber(), 0, 127)),
      toggles_(mapping.midiPushToggles) {}

void MIDITarget::start() {
    port_.start();
    std::weak_ptr<MIDITarget> weak = weak_from_this();
    observer_ = port_.observe([weak](const MIDIMessage& message) {
        if (auto self = weak.lock()) self->received(message);
    });
    if (turn_ == MIDITurnMode::relative) {
        lastLevel_ = 0.5;
        if (onExternalChange) onExternalChange(0.5);
    }
    if (onStatusChange) {
        onStatusChange(port_.isReady() ? std::nullopt
                                       : std::optional(TargetStatus::error(kPortFailure)));
    }
}

// A note still sounding in the other app is released, so nothing stays held after the
// control was given another target.
void MIDITarget::stop() {
    observer_.disconnect();
    recenter_.cancel();
    if (isNoteHeld_) {
        port_.sendNote(channel_, pushNumber_, false);
        isNoteHeld_ = false;
    }
}

void MIDITarget::encoderChanged(double level) {
    switch (turn_) {
        case MIDITurnMode::none:
            return;
        case MIDITurnMode::absolute: {
            const int value = static_cast<int>(std::round(level * 127));
            port_.sendControlChange(channel_, turnCC_, static_cast<std::uint8_t>(value));
            reportValue(value);
            return;
        }
        case MIDITurnMode::relative:
            turnRelative(level);
            return;
    }
}

void MIDITarget::turnRelative(double level) {
    const double previous = lastLevel_.value_or(0.5);
    const int steps = static_cast<int>(std::round((level - previous) * 127));
    lastLevel_ = level;
    if (steps == 0) return;
    const int count = std::min(std::abs(steps), kMaxRelativeMessages);
    // 1 steps up, 127 (−1 in two's complement) steps down.
    const std::uint8_t value = steps > 0 ? 1 : 127;
    for (int i = 0; i < count; ++i) port_.sendControlChange(channel_, turnCC_, value);
    if (onValueText) onValueText(steps > 0 ? "+" + std::to_string(steps) : std::to_string(steps));

    std::weak_ptr<MIDITarget> weak = weak_from_this();
    recenter_ = scheduler_.after(kRecenterDelay, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->lastLevel_ = 0.5;
        if (self->onExternalChange) self->onExternalChange(0.5);
    });
}

void MIDITarget::pushChanged(bool isPressed) {
    if (toggles_ && !isPressed) return;
    if (push_ == MIDIPushKind::none) return;
    const bool on = toggles_ ? !isOn_ : isPressed;
    // Without a port the messages are dropped, while a toggle's light still follows the press.
    sendPush(on);
    if (toggles_) {
        isOn_ = on;
        if (onIndicatorChange) onIndicatorChange(on);
    }
}

void MIDITarget::sendPush(bool on) {
    if (push_ == MIDIPushKind::note) {
        port_.sendNote(channel_, pushNumber_, on);
        isNoteHeld_ = on && port_.isReady();
    } else {
        port_.sendControlChange(channel_, pushNumber_, on ? 127 : 0);
    }
}

void MIDITarget::received(const MIDIMessage& message) {
    using Kind = MIDIMessage::Kind;
    if (message.channel != channel_) return;
    if (message.kind == Kind::controlChange && message.number == turnCC_ &&
        turn_ == MIDITurnMode::absolute) {
        if (onExternalChange) onExternalChange(message.value / 127.0);
        reportValue(message.value);
        return;
    }
    if (message.number != pushNumber_) return;
    switch (push_) {
        case MIDIPushKind::none:
            return;
        case MIDIPushKind::note:
            if (message.kind != Kind::noteOn && message.kind != Kind::noteOff) return;
            break;
        case MIDIPushKind::cc:
            if (message.kind != Kind::controlChange) return;
            break;
    }
    isOn_ = message.value != 0 && message.kind != Kind::noteOff;
    if (onIndicatorChange) onIndicatorChange(isOn_);
}

void MIDITarget::reportValue(int value) {
    if (onValueText) onValueText(std::to_string(value));
}

}  // namespace veldrin
