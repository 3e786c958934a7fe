#include "VeldrinCore/Engine/EngineTurns.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Engine/EngineActivity.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Engine/EngineMeters.h"
#include "VeldrinCore/Engine/EnginePans.h"
#include "VeldrinCore/Engine/EngineTargets.h"
#include "VeldrinCore/Engine/EngineWheels.h"
#include "VeldrinCore/Engine/HoldState.h"
#include "VeldrinCore/Engine/LayerFeedback.h"
#include "VeldrinCore/Engine/MappingRef.h"
#include "VeldrinCore/Engine/UIRefresh.h"
#include "VeldrinCore/Midi/MIDIValue.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

namespace {

constexpr double kTouchClearSeconds = 0.7;
constexpr double kSyncSeconds = 0.08;
constexpr double kEmptyRingSeconds = 0.25;
constexpr double kWrapResendSeconds = 0.15;
constexpr int kWrapResendCount = 20;
constexpr int kTakeOverDistance = 2;
constexpr double kFineRate = 0.25;
// A re-armed task with less than this left is due now.
constexpr double kDueSlack = 1e-6;

// `value` rounded half away from zero and limited to 0…127; never converts an out-of-range or
// non-finite number.
std::uint8_t turnedRingValue(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0, 127.0));
}

double turnedLevel(std::uint8_t value) {
    return static_cast<double>(std::min<std::uint8_t>(value, 127)) / 127.0;
}

}  // namespace

EngineTurns::EngineTurns(Uses uses) : uses_(std::move(uses)) {}

void EngineTurns::settle(int slot, EncoderFrames frames) {
    settling_[slot] = Settling{std::move(frames), uses_.clock.now() + Settling::kWindowSeconds};
}

const EngineTurns::Settling* EngineTurns::settling(int slot) const {
    const auto found = settling_.find(slot);
    return found == settling_.end() ? nullptr : &found->second;
}

std::optional<EncoderFrames> EngineTurns::takeSettlingFrames(int slot) {
    const auto found = settling_.find(slot);
    if (found == settling_.end()) return std::nullopt;
    EncoderFrames frames = std::move(found->second.frames);
    settling_.erase(found);
    return frames;
}

void EngineTurns::endSettling(int slot) {
    settling_.erase(slot);
    syncTasks_.erase(slot);
}

void EngineTurns::layerChanged(int slot, int oldID) {
    if (!AppConfig::isSlot(slot)) return;
    const int newID = uses_.layers.activeID(slot);
    if (newID == oldID) return;
    releaseFader(oldID);
    releaseFader(newID);
    if (*uses_.ledTestEnabled) return;

    const auto& config = uses_.configSource.config();
    const EncoderMapping mapping = config.mapping(newID);

    // The encoder still stands where the old layer's value left it.
    HoldState* held = uses_.hold(slot);
    EncoderFrames frames;
    if (const auto* window = settling(slot)) {
        frames = window->frames;
    } else if (held) {
        frames = held->frames;
    } else {
        frames = EncoderFrames(static_cast<double>(uses_.layerFeedback.value(oldID)));
    }

    if (mapping.isAssigned() || config.mapping(oldID).isAssigned()) {
        const std::uint8_t value =
            uses_.layerFeedback.isValueKnown(newID) ? uses_.layerFeedback.value(newID) : 0;
        uses_.driver.ring(mapping, value, uses_.layers.isActive(mapping));
        frames.moved(value);
    }

    if (!held) {
        settle(slot, frames);
    } else {
        held->frames = frames;
    }

    uses_.layers.applyRingBrightness(mapping);

    const bool showsNothingYet = mapping.isAssigned() && !uses_.layerFeedback.indicator(newID) &&
                                 !mapping.offColor && mapping.indicator != IndicatorMode::twister;
    if (showsNothingYet) {
        if (uses_.layers.isActive(mapping)) uses_.driver.switchLED(mapping, 0);
    } else {
        uses_.sendIndicator(mapping);
    }
    scheduleSync(slot);
}

void EngineTurns::turned(int slot, std::uint8_t raw) {
    if (!AppConfig::isSlot(slot)) return;
    markTouched(slot);

    {
        const MappingRef mapping(uses_.configSource.config(), uses_.layers.activeID(slot));
        if (mapping->isWheel()) {
            uses_.wheels.wheelTurned(raw, slot);
            return;
        }
    }
    const auto& kinds = uses_.driver.layout().controlKinds;
    const auto control = static_cast<std::size_t>(AppConfig::controlOfSlot(slot));
    if (control < kinds.size() &&
        (kinds[control] == ControlKind::fader || kinds[control] == ControlKind::knob)) {
        faderMoved(slot, raw);
        return;
    }

    if (HoldState* hold = uses_.hold(slot)) {
        if (!hold->turned) {
            hold->turned = true;
            uses_.cancelLongPress(slot);
        }
        const EncoderMapping& main =
            uses_.configSource.config().mappings[static_cast<std::size_t>(slot)];
        if (main.pushTurn != PushTurnAction::none && heldTurn(raw, main)) return;
    }

    if (uses_.meters.showsMeter(slot)) {
        const MappingRef metered(uses_.configSource.config(), uses_.layers.activeID(slot));
        if (const auto meter = uses_.meters.meterValue(metered->id)) {
            sendRing(*metered, *meter);
        }
        return;
    }

    const int id = uses_.layers.activeID(slot);
    const MappingRef mapping(uses_.configSource.config(), id);
    const bool locked = mapping->isLocked;
    if (mapping->turnsNothing() && !locked) {
        uses_.layers.emptyRing(*mapping, false);
        startEmptyRingTask(slot);
        return;
    }
    const bool wraps = mapping->wrapsAround();

    uses_.layerFeedback.setLastHardwareInput(id, uses_.clock.now());
    const std::uint8_t value = smoothed(slot, id, *mapping, raw);
    store(id, value);
    const bool hasTarget = uses_.targets.target(id) != nullptr;
    callTarget(id, value);

    // The target may have reached back into the engine; read the mapping afresh.
    if (wraps) {
        emptyRingTasks_.erase(slot);
        if (value == 127 || value == 0) {
            const std::uint8_t wrapped = value == 127 ? 1 : 126;
            uses_.layerFeedback.setValue(id, wrapped);
            uses_.uiRefresh.schedule();
            sendRing(*MappingRef(uses_.configSource.config(), id), wrapped);
            startWrapTask(slot, id, wrapped);
        }
    }
    if (id >= AppConfig::slotCount && uses_.driver.usesHardwareShift()) {
        uses_.driver.ringOnShiftChannel(
            uses_.configSource.config().mappings[static_cast<std::size_t>(slot)], value);
    }
    if (hasTarget || locked) {
        uses_.activity.reportActivity(id, KnobActivity::Kind::turn);
    }
}

// The value of an absolute turn: the raw value itself, or while the slot's de-jitter window
// is open (or its push is held), the engine's value moved by the real movement.
std::uint8_t EngineTurns::smoothed(int slot, int id, const EncoderMapping& mapping,
                                   std::uint8_t raw) {
    const double now = uses_.clock.now();
    auto settling = settling_.find(slot);
    HoldState* hold = uses_.hold(slot);
    EncoderFrames* frames = nullptr;
    if (settling != settling_.end()) {
        if (now >= settling->second.until) {
            settling_.erase(settling);
            return raw;
        }
        frames = &settling->second.frames;
    } else if (hold) {
        frames = &hold->frames;
    } else {
        return raw;
    }
    const std::uint8_t value = turnedRingValue(frames->step(raw) + uses_.layerFeedback.value(id));
    if (value != raw && frames->pendingMoves.empty()) {
        sendRing(mapping, value);
        frames->moved(value);
    }
    if (hold && frames != &hold->frames) hold->frames = *frames;
    scheduleSync(slot);
    return value;
}

void EngineTurns::store(int id, std::uint8_t value) {
    uses_.layerFeedback.setValue(id, value);
    uses_.uiRefresh.schedule();
    uses_.layerFeedback.setValueKnown(id, true);
    uses_.uiRefresh.schedule();
}

void EngineTurns::callTarget(int id, std::uint8_t value) {
    // Held for the call, so a target replaced meanwhile finishes its call alive.
    if (const auto target = uses_.targets.target(id)) target->encoderChanged(turnedLevel(value));
}

void EngineTurns::sendRing(const EncoderMapping& mapping, std::uint8_t value) {
    uses_.driver.ring(mapping, value, uses_.layers.isActive(mapping));
}

void EngineTurns::startEmptyRingTask(int slot) {
    emptyRingTasks_[slot] = uses_.scheduler.after(kEmptyRingSeconds, [this, slot] {
        emptyRingTasks_.erase(slot);
        const EncoderMapping mapping =
            uses_.configSource.config().mapping(uses_.layers.activeID(slot));
        if (mapping.turnsNothing() && !mapping.isLocked) {
            uses_.layers.emptyRing(mapping, false);
        }
    });
}

// A wrapped control's ring is sent again a few times, since the encoder may still report the
// end it was turned past.
void EngineTurns::startWrapTask(int slot, int id, std::uint8_t wrapped) {
    // Schedulers may call a copy of the callback, so the count lives outside it.
    auto rounds = std::make_shared<int>(0);
    emptyRingTasks_[slot] =
        uses_.scheduler.every(kWrapResendSeconds, [this, slot, id, wrapped, rounds] {
            if (uses_.layerFeedback.value(id) != wrapped || uses_.layers.activeID(slot) != id) {
                emptyRingTasks_[slot].cancel();
                return;
            }
            sendRing(*MappingRef(uses_.configSource.config(), id), wrapped);
            if (++*rounds == kWrapResendCount) emptyRingTasks_.erase(slot);
        });
}

void EngineTurns::faderMoved(int slot, std::uint8_t raw) {
    if (!AppConfig::isSlot(slot)) return;
    const int id = uses_.layers.activeID(slot);
    const MappingRef mapping(uses_.configSource.config(), id);
    std::optional<std::uint8_t> previous;
    if (auto found = faderPositions_.find(slot); found != faderPositions_.end()) {
        previous = found->second;
        found->second = raw;
    } else {
        faderPositions_[slot] = raw;
    }

    if (!faderCaught_.contains(id)) {
        const std::uint8_t value = uses_.layerFeedback.value(id);
        const bool crosses = previous && ((*previous < value) != (raw < value));
        const bool far =
            std::abs(static_cast<int>(raw) - static_cast<int>(value)) > kTakeOverDistance;
        if (!crosses && uses_.layerFeedback.isValueKnown(id) && far) {
            if (uses_.targets.target(id)) {
                uses_.activity.reportActivity(
                    id, KnobActivity::Kind::turn, std::nullopt,
                    raw < value ? "Move up to take over" : "Move down to take over",
                    static_cast<double>(value) / 127.0);
            }
            return;
        }
        faderCaught_.insert(id);
    }

    uses_.layerFeedback.setLastHardwareInput(id, uses_.clock.now());
    store(id, raw);
    const bool hasTarget = uses_.targets.target(id) != nullptr;
    const bool locked = mapping->isLocked;
    callTarget(id, raw);
    sendRing(*MappingRef(uses_.configSource.config(), id), raw);
    if (hasTarget || locked) {
        uses_.activity.reportActivity(id, KnobActivity::Kind::turn);
    }
}

bool EngineTurns::heldTurn(std::uint8_t raw, const EncoderMapping& main) {
    const int slot = static_cast<int>(main.slot());
    HoldState* hold = uses_.hold(slot);
    if (!hold) return false;
    if (!hold->turned) {
        hold->turned = true;
        uses_.cancelLongPress(slot);
    }
    switch (main.pushTurn) {
        case PushTurnAction::none:
            return false;
        case PushTurnAction::alternate:
            if (!hold->shiftedLayer) uses_.shiftWhileHeld(slot);
            return false;
        case PushTurnAction::fine:
            break;
    }

    const int id = uses_.layers.activeID(slot);
    const auto target = uses_.targets.target(id);
    if (!target) return true;
    HoldState& held = *hold;
    uses_.layerFeedback.setLastHardwareInput(id, uses_.clock.now());
    const double delta = held.frames.step(raw);
    const double base =
        held.value.value_or(static_cast<double>(uses_.layerFeedback.value(id)) / 127.0);
    double fine = base + delta / 127.0 * kFineRate;
    fine = std::isfinite(fine) ? std::clamp(fine, 0.0, 1.0) : base;
    held.value = fine;
    target->encoderChanged(fine);
    store(id, static_cast<std::uint8_t>(MIDIValue::cc(fine)));
    // The target may have reached back into the engine; find the hold again.
    hold = uses_.hold(slot);
    if (hold && uses_.layerFeedback.value(id) != raw && hold->frames.pendingMoves.empty()) {
        sendRing(*MappingRef(uses_.configSource.config(), id), uses_.layerFeedback.value(id));
        hold->frames.moved(uses_.layerFeedback.value(id));
    }
    uses_.activity.reportActivity(id, KnobActivity::Kind::turn);
    scheduleSync(slot);
    return true;
}

void EngineTurns::syncEncoder(int slot) {
    syncTasks_.erase(slot);
    const int id = uses_.layers.activeID(slot);
    if (HoldState* hold = uses_.hold(slot)) {
        if (!hold->turned && !hold->shiftedLayer) return;
        sendRing(*MappingRef(uses_.configSource.config(), id), uses_.layerFeedback.value(id));
        hold->frames = EncoderFrames(static_cast<double>(uses_.layerFeedback.value(id)));
        return;
    }
    const auto settling = settling_.find(slot);
    if (settling == settling_.end()) return;
    settling_.erase(settling);
    sendRing(*MappingRef(uses_.configSource.config(), id), uses_.layerFeedback.value(id));
}

void EngineTurns::stepped(int slot, double delta) {
    if (!AppConfig::isSlot(slot)) return;
    markTouched(slot);
    const int id = uses_.layers.activeID(slot);
    if (MappingRef(uses_.configSource.config(), id)->isWheel()) {
        uses_.wheels.wheelStepped(slot, delta);
        return;
    }
    if (uses_.meters.showsMeter(slot)) return;
    step(id, delta);
}

void EngineTurns::steppedSecond(int slot, double delta) {
    uses_.pans.steppedSecond(slot, delta);
}

void EngineTurns::step(int layer, double delta) {
    if (!LayerArray<int>::isValid(layer) || !std::isfinite(delta)) return;
    uses_.layerFeedback.setLastHardwareInput(layer, uses_.clock.now());

    double current = static_cast<double>(uses_.layerFeedback.value(layer));
    if (const auto exact = exactValues_.find(layer); exact != exactValues_.end()) {
        // The fraction only counts while the stored value still agrees with it.
        if (turnedRingValue(exact->second) == uses_.layerFeedback.value(layer))
            current = exact->second;
    }
    const double next = current + delta;
    const bool wraps = MappingRef(uses_.configSource.config(), layer)->wrapsAround();
    double exact = 0;
    if (wraps) {
        exact = std::fmod(next, 127.0);
        if (exact < 0) exact += 127.0;
    } else {
        exact = std::clamp(next, 0.0, 127.0);
    }
    exactValues_[layer] = exact;
    const std::uint8_t value = turnedRingValue(exact);

    const bool hasTarget = uses_.targets.target(layer) != nullptr;
    if (uses_.layerFeedback.value(layer) != value || !uses_.layerFeedback.isValueKnown(layer)) {
        store(layer, value);
        callTarget(layer, value);
        sendRing(*MappingRef(uses_.configSource.config(), layer), value);
    }
    if (hasTarget || MappingRef(uses_.configSource.config(), layer)->isLocked) {
        uses_.activity.reportActivity(layer, KnobActivity::Kind::turn);
    }
}

void EngineTurns::turnedWithTwisterShift(int slot, std::uint8_t raw) {
    if (!AppConfig::isSlot(slot)) return;
    markTouched(slot);
    if (!uses_.configSource.config().hasShiftLayer(slot)) return;
    const int id = slot + AppConfig::slotCount;
    uses_.layerFeedback.setLastHardwareInput(id, uses_.clock.now());
    store(id, raw);
    callTarget(id, raw);
    if (uses_.layers.activeID(slot) == id) {
        uses_.driver.ringOnEncoderChannel(
            uses_.configSource.config().mappings[static_cast<std::size_t>(slot)], raw);
    }
    uses_.activity.reportActivity(id, KnobActivity::Kind::turn);
}

void EngineTurns::markTouched(int slot) {
    if (*touchedSlot_ != slot) touchedSlot_ = slot;
    touchClearDue_ = uses_.clock.now() + kTouchClearSeconds;
    if (!touchClearTask_.isActive()) armTouchClear(kTouchClearSeconds);
}

void EngineTurns::armTouchClear(double seconds) {
    touchClearTask_ = uses_.scheduler.after(seconds, [this] {
        const double left = touchClearDue_ - uses_.clock.now();
        if (left > kDueSlack) {
            armTouchClear(left);
        } else {
            touchedSlot_ = std::nullopt;
        }
    });
}

void EngineTurns::scheduleSync(int slot) {
    if (!AppConfig::isSlot(slot)) return;
    auto& tasks = syncTasks_;
    syncDue_[static_cast<std::size_t>(slot)] = uses_.clock.now() + kSyncSeconds;
    if (const auto task = tasks.find(slot); task != tasks.end() && task->second.isActive()) return;
    armSync(slot, kSyncSeconds);
}

void EngineTurns::armSync(int slot, double seconds) {
    syncTasks_[slot] = uses_.scheduler.after(seconds, [this, slot] {
        const double left = syncDue_[static_cast<std::size_t>(slot)] - uses_.clock.now();
        if (left > kDueSlack) {
            armSync(slot, left);
        } else {
            syncEncoder(slot);
        }
    });
}

}  // namespace veldrin
