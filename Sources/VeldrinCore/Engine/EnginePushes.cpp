#include "VeldrinCore/Engine/EnginePushes.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Engine/EngineActions.h"
#include "VeldrinCore/Engine/EngineActivity.h"
#include "VeldrinCore/Engine/EngineAppControls.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineFeedback.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Engine/EngineTargets.h"
#include "VeldrinCore/Engine/EngineTurns.h"
#include "VeldrinCore/Engine/EngineWheels.h"
#include "VeldrinCore/Engine/HoldState.h"
#include "VeldrinCore/Engine/LayerFeedback.h"
#include "VeldrinCore/Midi/MIDIValue.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

namespace {

constexpr double kShiftPreviewSeconds = 0.3;
constexpr double kLongPressSeconds = 0.5;
constexpr double kDoublePressSeconds = 0.3;
constexpr double kPushTurnTapLimitSeconds = 0.3;
constexpr double kRepeatDelaySeconds = 0.45;
constexpr double kRepeatIntervalSeconds = 0.11;
constexpr int kRepeatRounds = 90;
// Clock readings of a hold's length are sums of decimal seconds; this absorbs their rounding.
constexpr double kPushTimeSlack = 1e-9;

}  // namespace

void EnginePushes::handlePush(bool isOn, const EncoderMapping& mainMapping,
                              std::optional<int> layer) {
    if (!AppConfig::isSlot(mainMapping.id)) return;
    // A copy: what the push sets off may assign a new configuration.
    const EncoderMapping main = mainMapping;
    const int slot = static_cast<int>(main.id);
    const bool toggles = isToggle(main.pushMode);
    const bool counts = isOn || toggles;
    auto& reporter = uses_.activity;

    if (main.isLocked) {
        if (toggles) {
            uses_.layerFeedback.setIndicator(slot, isOn);
            uses_.changed.notify();
            reporter.reportActivity(slot, KnobActivity::Kind::push, isOn);
        } else if (isOn) {
            reporter.reportActivity(slot, KnobActivity::Kind::push);
        }
        return;
    }
    const int id = layer && LayerArray<int>::isValid(*layer) ? *layer : uses_.layers.activeID(slot);

    if (main.kind == TargetKind::shift) {
        if (main.shiftHolds && !toggles) {
            uses_.banks.setShifted(isOn);
        } else if (counts) {
            uses_.banks.setShifted(!uses_.layers.isShifted());
        }
        if (counts) {
            reporter.reportActivity(slot, KnobActivity::Kind::push, std::nullopt,
                                    uses_.layers.isShifted() ? "Shift On" : "Shift Off");
        }
        return;
    }

    const EncoderMapping mapping = uses_.configSource.config().mapping(id);
    if (mapping.isWheel()) {
        uses_.wheels.wheelPushed(slot, isOn, toggles);
        return;
    }
    if (mapping.kind == TargetKind::app) {
        if (counts) uses_.appControls.appPressed(mapping);
        return;
    }
    if (!mapping.pressAction.isNone() && !main.usesHoldGestures()) {
        cancelPressRepeat(slot);
        if (counts) {
            uses_.actions.perform(mapping.pressAction, slot);
            const bool steps =
                std::holds_alternative<GestureAction::StepLevel>(mapping.pressAction.value);
            if (steps && !toggles) startPressRepeat(slot);
        }
        uses_.feedback.sendIndicator(uses_.configSource.config().mapping(id));
        return;
    }
    if (main.usesHoldGestures()) {
        if (isOn) {
            beginHold(main);
        } else {
            endHold(main);
        }
        uses_.feedback.sendIndicator(
            uses_.configSource.config().mapping(uses_.layers.activeID(slot)));
        return;
    }

    const auto target = uses_.targets.target(id);
    if (!target) return;
    if (toggles) {
        target->pushChanged(true);
        target->pushChanged(false);
    } else {
        target->pushChanged(isOn);
    }
    uses_.feedback.sendIndicator(uses_.configSource.config().mapping(id));
    if (counts) reporter.reportActivity(id, KnobActivity::Kind::push);
}

void EnginePushes::beginHold(const EncoderMapping& main) {
    const int slot = static_cast<int>(main.slot());
    auto& scheduler = uses_.scheduler;

    HoldState hold;
    hold.pressedAt = uses_.clock.now();
    if (auto frames = uses_.turns.takeSettlingFrames(slot)) {
        hold.frames = std::move(*frames);
    } else {
        hold.frames = EncoderFrames(
            static_cast<double>(uses_.layerFeedback.value(uses_.layers.activeID(slot))));
    }
    uses_.turns.cancelSync(slot);
    if (pendingTaps_.erase(slot) > 0) hold.isSecondPress = true;
    const bool isSecondPress = hold.isSecondPress;
    holds_[slot] = std::move(hold);

    if (main.pushTurn == PushTurnAction::alternate &&
        uses_.configSource.config().hasShiftLayer(slot)) {
        showLayerTasks_[slot] =
            scheduler.after(kShiftPreviewSeconds, [this, slot] { shiftWhileHeld(slot); });
    }
    // No long press during the second press of a double press.
    if (isSecondPress || main.longPress.isNone()) return;
    longPressTasks_[slot] = scheduler.after(kLongPressSeconds, [this, slot] {
        const auto held = holds_.find(slot);
        if (held == holds_.end() || held->second.turned) return;
        held->second.consumed = true;
        const GestureAction action =
            uses_.configSource.config().mappings[static_cast<std::size_t>(slot)].longPress;
        uses_.actions.perform(action, slot);
    });
}

void EnginePushes::shiftWhileHeld(int slot) {
    const auto held = holds_.find(slot);
    if (held == holds_.end() || held->second.shiftedLayer || held->second.consumed ||
        !uses_.configSource.config().hasShiftLayer(slot)) {
        return;
    }
    showLayerTasks_.erase(slot);
    const int old = uses_.layers.activeID(slot);
    held->second.shiftedLayer = true;
    uses_.layers.startPreview(slot);
    uses_.turns.layerChanged(slot, old);
    const int id = uses_.layers.activeID(slot);
    std::optional<double> level;
    if (uses_.layerFeedback.isValueKnown(id))
        level = static_cast<double>(uses_.layerFeedback.value(id)) / 127.0;
    uses_.activity.reportActivity(id, KnobActivity::Kind::turn, std::nullopt,
                                  id >= AppConfig::slotCount ? "Shift" : "Main", level);
}

void EnginePushes::endHold(const EncoderMapping& main) {
    const int slot = static_cast<int>(main.slot());
    const double now = uses_.clock.now();
    longPressTasks_.erase(slot);
    showLayerTasks_.erase(slot);
    const auto held = holds_.find(slot);
    if (held == holds_.end()) return;
    HoldState hold = std::move(held->second);
    holds_.erase(held);

    if (hold.shiftedLayer && uses_.layers.isPreviewing(slot)) {
        const int old = uses_.layers.activeID(slot);
        uses_.layers.endPreview(slot);
        uses_.turns.settle(slot, hold.frames);
        uses_.turns.layerChanged(slot, old);
    } else if (hold.turned && main.pushTurn == PushTurnAction::fine) {
        // The ring moved at full rate during the fine turn; it goes back to the engine's value.
        const int id = uses_.layers.activeID(slot);
        const EncoderMapping mapping = uses_.configSource.config().mapping(id);
        const std::uint8_t value = uses_.layerFeedback.value(id);
        uses_.driver.ring(mapping, value, uses_.layers.isActive(mapping));
        hold.frames.moved(value);
        uses_.turns.settle(slot, hold.frames);
        uses_.turns.scheduleSync(slot);
    }

    if (hold.consumed || hold.turned) return;
    const bool pushTurns = main.pushTurn != PushTurnAction::none;
    if (pushTurns && now - hold.pressedAt >= kPushTurnTapLimitSeconds - kPushTimeSlack) return;
    if (hold.isSecondPress) {
        uses_.actions.perform(main.doublePress, slot);
        return;
    }
    if (main.doublePress.isNone()) {
        tap(slot);
        return;
    }
    pendingTaps_[slot] = uses_.scheduler.after(kDoublePressSeconds, [this, slot] {
        pendingTaps_.erase(slot);
        tap(slot);
    });
}

HoldState* EnginePushes::hold(int slot) {
    const auto found = holds_.find(slot);
    return found == holds_.end() ? nullptr : &found->second;
}

const HoldState* EnginePushes::hold(int slot) const {
    const auto found = holds_.find(slot);
    return found == holds_.end() ? nullptr : &found->second;
}

std::vector<int> EnginePushes::slotsWithPressState() const {
    std::vector<int> slots;
    for (const auto& [slot, held] : holds_) slots.push_back(slot);
    for (const auto& [slot, task] : pendingTaps_) slots.push_back(slot);
    return slots;
}

void EnginePushes::endPressState(int slot) {
    holds_.erase(slot);
    longPressTasks_.erase(slot);
    pendingTaps_.erase(slot);
    showLayerTasks_.erase(slot);
}

void EnginePushes::tap(int slot) {
    const int id = uses_.layers.activeID(slot);
    const EncoderMapping mapping = uses_.configSource.config().mapping(id);
    if (mapping.pressAction.isNone()) {
        const auto target = uses_.targets.target(id);
        if (!target) return;
        target->pushChanged(true);
        target->pushChanged(false);
        uses_.feedback.sendIndicator(uses_.configSource.config().mapping(id));
        uses_.activity.reportActivity(id, KnobActivity::Kind::push);
        return;
    }
    uses_.actions.perform(mapping.pressAction, slot);
    uses_.feedback.sendIndicator(uses_.configSource.config().mapping(id));
}

void EnginePushes::cancelPressRepeat(int slot) {
    pressRepeat_.erase(slot);
}

void EnginePushes::cancelPressRepeats() {
    pressRepeat_.clear();
}

void EnginePushes::startPressRepeat(int slot) {
    pressRepeat_[slot] =
        uses_.scheduler.after(kRepeatDelaySeconds, [this, slot] { pressRepeatRound(slot, 0); });
}

void EnginePushes::pressRepeatRound(int slot, int round) {
    const GestureAction action =
        uses_.configSource.config().mapping(uses_.layers.activeID(slot)).pressAction;
    uses_.actions.perform(action, slot);
    auto& repeats = pressRepeat_;
    if (round + 1 >= kRepeatRounds) {
        repeats.erase(slot);
        return;
    }
    repeats[slot] = uses_.scheduler.after(
        kRepeatIntervalSeconds, [this, slot, round] { pressRepeatRound(slot, round + 1); });
}

}  // namespace veldrin
