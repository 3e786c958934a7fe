#include "VeldrinCore/Engine/EngineTurns.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineActivity.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Engine/EngineMeters.h"
#include "VeldrinCore/Engine/EnginePans.h"
#include "VeldrinCore/Engine/EnginePushes.h"
#include "VeldrinCore/Engine/EngineTargets.h"
#include "VeldrinCore/Engine/EngineWheels.h"
#include "VeldrinCore/Engine/HoldState.h"
#include "VeldrinCore/Engine/MappingRef.h"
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
std::uint8_t ringValue(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0, 127.0));
}

double level(std::uint8_t value) {
    return static_cast<double>(std::min<std::uint8_t>(value, 127)) / 127.0;
}

}  // namespace

EngineTurns::EngineTurns(ControlEngine& engine) : engine_(engine) {}

void EngineTurns::settle(int slot, EncoderFrames frames) {
    settling_[slot] =
        Settling{std::move(frames), engine_.services().clock.now() + Settling::kWindowSeconds};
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

void EngineTurns::turned(int slot, std::uint8_t raw) {
    if (!AppConfig::isSlot(slot)) return;
    markTouched(slot);

    {
        const MappingRef mapping(engine_.config(), engine_.activeID(slot));
        if (mapping->isWheel()) {
            engine_.wheels().wheelTurned(raw, slot);
            return;
        }
    }
    const auto& kinds = engine_.layout().controlKinds;
    const auto control = static_cast<std::size_t>(AppConfig::controlOfSlot(slot));
    if (control < kinds.size() &&
        (kinds[control] == ControlKind::fader || kinds[control] == ControlKind::knob)) {
        faderMoved(slot, raw);
        return;
    }

    if (HoldState* hold = engine_.pushes().hold(slot)) {
        if (!hold->turned) {
            hold->turned = true;
            engine_.pushes().cancelLongPress(slot);
        }
        const EncoderMapping& main = engine_.config().mappings[static_cast<std::size_t>(slot)];
        if (main.pushTurn != PushTurnAction::none && heldTurn(raw, main)) return;
    }

    if (engine_.meters().showsMeter(slot)) {
        const MappingRef metered(engine_.config(), engine_.activeID(slot));
        if (const auto meter = engine_.meters().meterValue(metered->id)) {
            sendRing(*metered, *meter);
        }
        return;
    }

    const int id = engine_.activeID(slot);
    const MappingRef mapping(engine_.config(), id);
    const bool locked = mapping->isLocked;
    if (mapping->turnsNothing() && !locked) {
        engine_.layers().emptyRing(*mapping, false);
        startEmptyRingTask(slot);
        return;
    }
    const bool wraps = mapping->wrapsAround();

    engine_.layerFeedback().setLastHardwareInput(id, engine_.services().clock.now());
    const std::uint8_t value = smoothed(slot, id, *mapping, raw);
    store(id, value);
    const bool hasTarget = engine_.targets().target(id) != nullptr;
    callTarget(id, value);

    // The target may have reached back into the engine; read the mapping afresh.
    if (wraps) {
        emptyRingTasks_.erase(slot);
        if (value == 127 || value == 0) {
            const std::uint8_t wrapped = value == 127 ? 1 : 126;
            engine_.layerFeedback().setValue(id, wrapped);
            engine_.scheduleUIRefresh();
            sendRing(*MappingRef(engine_.config(), id), wrapped);
            startWrapTask(slot, id, wrapped);
        }
    }
    if (id >= AppConfig::slotCount && engine_.driver().usesHardwareShift()) {
        engine_.driver().ringOnShiftChannel(
            engine_.config().mappings[static_cast<std::size_t>(slot)], value);
    }
    if (hasTarget || locked) {
        engine_.activityReporter().reportActivity(id, KnobActivity::Kind::turn);
    }
}

// The value of an absolute turn: the raw value itself, or while the slot's de-jitter window
// is open (or its push is held), the engine's value moved by the real movement.
std::uint8_t EngineTurns::smoothed(int slot, int id, const EncoderMapping& mapping,
                                   std::uint8_t raw) {
    const double now = engine_.services().clock.now();
    auto settling = settling_.find(slot);
    HoldState* hold = engine_.pushes().hold(slot);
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
    const std::uint8_t value = ringValue(frames->step(raw) + engine_.layerFeedback().value(id));
    if (value != raw && frames->pendingMoves.empty()) {
        sendRing(mapping, value);
        frames->moved(value);
    }
    if (hold && frames != &hold->frames) hold->frames = *frames;
    scheduleSync(slot);
    return value;
}

void EngineTurns::store(int id, std::uint8_t value) {
    engine_.layerFeedback().setValue(id, value);
    engine_.scheduleUIRefresh();
    engine_.layerFeedback().setValueKnown(id, true);
    engine_.scheduleUIRefresh();
}

void EngineTurns::callTarget(int id, std::uint8_t value) {
    // Held for the call, so a target replaced meanwhile finishes its call alive.
    if (const auto target = engine_.targets().target(id)) target->encoderChanged(level(value));
}

void EngineTurns::sendRing(const EncoderMapping& mapping, std::uint8_t value) {
    engine_.driver().ring(mapping, value, engine_.layers().isActive(mapping));
}

void EngineTurns::startEmptyRingTask(int slot) {
    emptyRingTasks_[slot] = engine_.services().scheduler.after(kEmptyRingSeconds, [this, slot] {
        emptyRingTasks_.erase(slot);
        const EncoderMapping mapping = engine_.config().mapping(engine_.activeID(slot));
        if (mapping.turnsNothing() && !mapping.isLocked) {
            engine_.layers().emptyRing(mapping, false);
        }
    });
}

// A wrapped control's ring is sent again a few times, since the encoder may still report the
// end it was turned past.
void EngineTurns::startWrapTask(int slot, int id, std::uint8_t wrapped) {
    // Schedulers may call a copy of the callback, so the count lives outside it.
    auto rounds = std::make_shared<int>(0);
    emptyRingTasks_[slot] =
        engine_.services().scheduler.every(kWrapResendSeconds, [this, slot, id, wrapped, rounds] {
            if (engine_.layerFeedback().value(id) != wrapped || engine_.activeID(slot) != id) {
                emptyRingTasks_[slot].cancel();
                return;
            }
            sendRing(*MappingRef(engine_.config(), id), wrapped);
            if (++*rounds == kWrapResendCount) emptyRingTasks_.erase(slot);
        });
}

void EngineTurns::faderMoved(int slot, std::uint8_t raw) {
    if (!AppConfig::isSlot(slot)) return;
    const int id = engine_.activeID(slot);
    const MappingRef mapping(engine_.config(), id);
    std::optional<std::uint8_t> previous;
    if (auto found = faderPositions_.find(slot); found != faderPositions_.end()) {
        previous = found->second;
        found->second = raw;
    } else {
        faderPositions_[slot] = raw;
    }

    if (!faderCaught_.contains(id)) {
        const std::uint8_t value = engine_.layerFeedback().value(id);
        const bool crosses = previous && ((*previous < value) != (raw < value));
        const bool far =
            std::abs(static_cast<int>(raw) - static_cast<int>(value)) > kTakeOverDistance;
        if (!crosses && engine_.layerFeedback().isValueKnown(id) && far) {
            if (engine_.targets().target(id)) {
                engine_.activityReporter().reportActivity(
                    id, KnobActivity::Kind::turn, std::nullopt,
                    raw < value ? "Move up to take over" : "Move down to take over",
                    static_cast<double>(value) / 127.0);
            }
            return;
        }
        faderCaught_.insert(id);
    }

    engine_.layerFeedback().setLastHardwareInput(id, engine_.services().clock.now());
    store(id, raw);
    const bool hasTarget = engine_.targets().target(id) != nullptr;
    const bool locked = mapping->isLocked;
    callTarget(id, raw);
    sendRing(*MappingRef(engine_.config(), id), raw);
    if (hasTarget || locked) {
        engine_.activityReporter().reportActivity(id, KnobActivity::Kind::turn);
    }
}

bool EngineTurns::heldTurn(std::uint8_t raw, const EncoderMapping& main) {
    auto& pushes = engine_.pushes();
    const int slot = static_cast<int>(main.slot());
    HoldState* hold = pushes.hold(slot);
    if (!hold) return false;
    if (!hold->turned) {
        hold->turned = true;
        pushes.cancelLongPress(slot);
    }
    switch (main.pushTurn) {
        case PushTurnAction::none:
            return false;
        case PushTurnAction::alternate:
            if (!hold->shiftedLayer) pushes.shiftWhileHeld(slot);
            return false;
        case PushTurnAction::fine:
            break;
    }

    const int id = engine_.activeID(slot);
    const auto target = engine_.targets().target(id);
    if (!target) return true;
    HoldState& held = *hold;
    engine_.layerFeedback().setLastHardwareInput(id, engine_.services().clock.now());
    const double delta = held.frames.step(raw);
    const double base =
        held.value.value_or(static_cast<double>(engine_.layerFeedback().value(id)) / 127.0);
    double fine = base + delta / 127.0 * kFineRate;
    fine = std::isfinite(fine) ? std::clamp(fine, 0.0, 1.0) : base;
    held.value = fine;
    target->encoderChanged(fine);
    store(id, static_cast<std::uint8_t>(MIDIValue::cc(fine)));
    // The target may have reached back into the engine; find the hold again.
    hold = pushes.hold(slot);
    if (hold && engine_.layerFeedback().value(id) != raw && hold->frames.pendingMoves.empty()) {
        sendRing(*MappingRef(engine_.config(), id), engine_.layerFeedback().value(id));
        hold->frames.moved(engine_.layerFeedback().value(id));
    }
    engine_.activityReporter().reportActivity(id, KnobActivity::Kind::turn);
    scheduleSync(slot);
    return true;
}

void EngineTurns::syncEncoder(int slot) {
    syncTasks_.erase(slot);
    const int id = engine_.activeID(slot);
    if (HoldState* hold = engine_.pushes().hold(slot)) {
        if (!hold->turned && !hold->shiftedLayer) return;
        sendRing(*MappingRef(engine_.config(), id), engine_.layerFeedback().value(id));
        hold->frames = EncoderFrames(static_cast<double>(engine_.layerFeedback().value(id)));
        return;
    }
    const auto settling = settling_.find(slot);
    if (settling == settling_.end()) return;
    settling_.erase(settling);
    sendRing(*MappingRef(engine_.config(), id), engine_.layerFeedback().value(id));
}

void EngineTurns::stepped(int slot, double delta) {
    if (!AppConfig::isSlot(slot)) return;
    markTouched(slot);
    const int id = engine_.activeID(slot);
    if (MappingRef(engine_.config(), id)->isWheel()) {
        engine_.wheels().wheelStepped(slot, delta);
        return;
    }
    if (engine_.meters().showsMeter(slot)) return;
    step(id, delta);
}

void EngineTurns::steppedSecond(int slot, double delta) {
    engine_.pans().steppedSecond(slot, delta);
}

void EngineTurns::step(int layer, double delta) {
    if (!LayerArray<int>::isValid(layer) || !std::isfinite(delta)) return;
    engine_.layerFeedback().setLastHardwareInput(layer, engine_.services().clock.now());

    double current = static_cast<double>(engine_.layerFeedback().value(layer));
    if (const auto exact = exactValues_.find(layer); exact != exactValues_.end()) {
        // The fraction only counts while the stored value still agrees with it.
        if (ringValue(exact->second) == engine_.layerFeedback().value(layer))
            current = exact->second;
    }
    const double next = current + delta;
    const bool wraps = MappingRef(engine_.config(), layer)->wrapsAround();
    double exact = 0;
    if (wraps) {
        exact = std::fmod(next, 127.0);
        if (exact < 0) exact += 127.0;
    } else {
        exact = std::clamp(next, 0.0, 127.0);
    }
    exactValues_[layer] = exact;
    const std::uint8_t value = ringValue(exact);

    const bool hasTarget = engine_.targets().target(layer) != nullptr;
    if (engine_.layerFeedback().value(layer) != value ||
        !engine_.layerFeedback().isValueKnown(layer)) {
        store(layer, value);
        callTarget(layer, value);
        sendRing(*MappingRef(engine_.config(), layer), value);
    }
    if (hasTarget || MappingRef(engine_.config(), layer)->isLocked) {
        engine_.activityReporter().reportActivity(layer, KnobActivity::Kind::turn);
    }
}

void EngineTurns::turnedWithTwisterShift(int slot, std::uint8_t raw) {
    if (!AppConfig::isSlot(slot)) return;
    markTouched(slot);
    if (!engine_.config().hasShiftLayer(slot)) return;
    const int id = slot + AppConfig::slotCount;
    engine_.layerFeedback().setLastHardwareInput(id, engine_.services().clock.now());
    store(id, raw);
    callTarget(id, raw);
    if (engine_.activeID(slot) == id) {
        engine_.driver().ringOnEncoderChannel(
            engine_.config().mappings[static_cast<std::size_t>(slot)], raw);
    }
    engine_.activityReporter().reportActivity(id, KnobActivity::Kind::turn);
}

void EngineTurns::markTouched(int slot) {
    if (*touchedSlot_ != slot) touchedSlot_ = slot;
    touchClearDue_ = engine_.services().clock.now() + kTouchClearSeconds;
    if (!touchClearTask_.isActive()) armTouchClear(kTouchClearSeconds);
}

void EngineTurns::armTouchClear(double seconds) {
    touchClearTask_ = engine_.services().scheduler.after(seconds, [this] {
        const double left = touchClearDue_ - engine_.services().clock.now();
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
    syncDue_[static_cast<std::size_t>(slot)] = engine_.services().clock.now() + kSyncSeconds;
    if (const auto task = tasks.find(slot); task != tasks.end() && task->second.isActive()) return;
    armSync(slot, kSyncSeconds);
}

void EngineTurns::armSync(int slot, double seconds) {
    syncTasks_[slot] = engine_.services().scheduler.after(seconds, [this, slot] {
        const double left =
            syncDue_[static_cast<std::size_t>(slot)] - engine_.services().clock.now();
        if (left > kDueSlack) {
            armSync(slot, left);
        } else {
            syncEncoder(slot);
        }
    });
}

}  // namespace veldrin
