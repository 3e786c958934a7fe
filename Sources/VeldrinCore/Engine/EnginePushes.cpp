#include "VeldrinCore/Engine/EnginePushes.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineActions.h"
#include "VeldrinCore/Engine/EngineActivity.h"
#include "VeldrinCore/Engine/EngineAppControls.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineFeedback.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Engine/EngineTargets.h"
#include "VeldrinCore/Engine/EngineTurns.h"
#include "VeldrinCore/Engine/EngineWheels.h"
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
constexpr double kTimeSlack = 1e-9;

}  // namespace

void EnginePushes::handlePush(bool isOn, const EncoderMapping& mainMapping,
                              std::optional<int> layer) {
    if (!AppConfig::isSlot(mainMapping.id)) return;
    // A copy: what the push sets off may assign a new configuration.
    const EncoderMapping main = mainMapping;
    const int slot = static_cast<int>(main.id);
    const bool toggles = isToggle(main.pushMode);
    const bool counts = isOn || toggles;
    auto& reporter = engine_.activityReporter();

    if (main.isLocked) {
        if (toggles) {
            engine_.layerFeedback().setIndicator(slot, isOn);
            engine_.changed.notify();
            reporter.reportActivity(slot, KnobActivity::Kind::push, isOn);
        } else if (isOn) {
            reporter.reportActivity(slot, KnobActivity::Kind::push);
        }
        return;
    }
    const int id = layer && LayerArray<int>::isValid(*layer) ? *layer : engine_.activeID(slot);

    if (main.kind == TargetKind::shift) {
        if (main.shiftHolds && !toggles) {
            engine_.banks().setShifted(isOn);
        } else if (counts) {
            engine_.banks().setShifted(!engine_.banks().isShifted());
        }
        if (counts) {
            reporter.reportActivity(slot, KnobActivity::Kind::push, std::nullopt,
                                    engine_.banks().isShifted() ? "Shift On" : "Shift Off");
        }
        return;
    }

    const EncoderMapping mapping = engine_.config().mapping(id);
    if (mapping.isWheel()) {
        engine_.wheels().wheelPushed(slot, isOn, toggles);
        return;
    }
    if (mapping.kind == TargetKind::app) {
        if (counts) engine_.appControls().appPressed(mapping);
        return;
    }
    if (!mapping.pressAction.isNone() && !main.usesHoldGestures()) {
        cancelPressRepeat(slot);
        if (counts) {
            engine_.actions().perform(mapping.pressAction, slot);
            const bool steps =
                std::holds_alternative<GestureAction::StepLevel>(mapping.pressAction.value);
            if (steps && !toggles) startPressRepeat(slot);
        }
        engine_.feedback().sendIndicator(engine_.config().mapping(id));
        return;
    }
    if (main.usesHoldGestures()) {
        if (isOn) {
            beginHold(main);
        } else {
            endHold(main);
        }
        engine_.feedback().sendIndicator(engine_.config().mapping(engine_.activeID(slot)));
        return;
    }

    const auto target = engine_.targets().target(id);
    if (!target) return;
    if (toggles) {
        target->pushChanged(true);
        target->pushChanged(false);
    } else {
        target->pushChanged(isOn);
    }
    engine_.feedback().sendIndicator(engine_.config().mapping(id));
    if (counts) reporter.reportActivity(id, KnobActivity::Kind::push);
}

void EnginePushes::beginHold(const EncoderMapping& main) {
    const int slot = static_cast<int>(main.slot());
    auto& scheduler = engine_.services().scheduler;

    HoldState hold;
    hold.pressedAt = engine_.services().clock.now();
    if (auto frames = engine_.turns().takeSettlingFrames(slot)) {
        hold.frames = std::move(*frames);
    } else {
        hold.frames = EncoderFrames(
            static_cast<double>(engine_.layerFeedback().value(engine_.activeID(slot))));
    }
    engine_.turns().cancelSync(slot);
    if (pendingTaps_.erase(slot) > 0) hold.isSecondPress = true;
    const bool isSecondPress = hold.isSecondPress;
    holds_[slot] = std::move(hold);

    if (main.pushTurn == PushTurnAction::alternate && engine_.config().hasShiftLayer(slot)) {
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
            engine_.config().mappings[static_cast<std::size_t>(slot)].longPress;
        engine_.actions().perform(action, slot);
    });
}

void EnginePushes::shiftWhileHeld(int slot) {
    const auto held = holds_.find(slot);
    if (held == holds_.end() || held->second.shiftedLayer || held->second.consumed ||
        !engine_.config().hasShiftLayer(slot)) {
        return;
    }
    showLayerTasks_.erase(slot);
    const int old = engine_.activeID(slot);
    held->second.shiftedLayer = true;
    engine_.layers().startPreview(slot);
    engine_.layers().layerChanged(slot, old);
    const int id = engine_.activeID(slot);
    std::optional<double> level;
    if (engine_.layerFeedback().isValueKnown(id))
        level = static_cast<double>(engine_.layerFeedback().value(id)) / 127.0;
    engine_.activityReporter().reportActivity(id, KnobActivity::Kind::turn, std::nullopt,
                                              id >= AppConfig::slotCount ? "Shift" : "Main", level);
}

void EnginePushes::endHold(const EncoderMapping& main) {
    const int slot = static_cast<int>(main.slot());
    const double now = engine_.services().clock.now();
    longPressTasks_.erase(slot);
    showLayerTasks_.erase(slot);
    const auto held = holds_.find(slot);
    if (held == holds_.end()) return;
    HoldState hold = std::move(held->second);
    holds_.erase(held);

    if (hold.shiftedLayer && engine_.layers().isPreviewing(slot)) {
        const int old = engine_.activeID(slot);
        engine_.layers().endPreview(slot);
        engine_.turns().settle(slot, hold.frames);
        engine_.layers().layerChanged(slot, old);
    } else if (hold.turned && main.pushTurn == PushTurnAction::fine) {
        // The ring moved at full rate during the fine turn; it goes back to the engine's value.
        const int id = engine_.activeID(slot);
        const EncoderMapping mapping = engine_.config().mapping(id);
        const std::uint8_t value = engine_.layerFeedback().value(id);
        engine_.driver().ring(mapping, value, engine_.layers().isActive(mapping));
        hold.frames.moved(value);
        engine_.turns().settle(slot, hold.frames);
        engine_.turns().scheduleSync(slot);
    }

    if (hold.consumed || hold.turned) return;
    const bool pushTurns = main.pushTurn != PushTurnAction::none;
    if (pushTurns && now - hold.pressedAt >= kPushTurnTapLimitSeconds - kTimeSlack) return;
    if (hold.isSecondPress) {
        engine_.actions().perform(main.doublePress, slot);
        return;
    }
    if (main.doublePress.isNone()) {
        tap(slot);
        return;
    }
    pendingTaps_[slot] = engine_.services().scheduler.after(kDoublePressSeconds, [this, slot] {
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
    const int id = engine_.activeID(slot);
    const EncoderMapping mapping = engine_.config().mapping(id);
    if (mapping.pressAction.isNone()) {
        const auto target = engine_.targets().target(id);
        if (!target) return;
        target->pushChanged(true);
        target->pushChanged(false);
        engine_.feedback().sendIndicator(engine_.config().mapping(id));
        engine_.activityReporter().reportActivity(id, KnobActivity::Kind::push);
        return;
    }
    engine_.actions().perform(mapping.pressAction, slot);
    engine_.feedback().sendIndicator(engine_.config().mapping(id));
}

void EnginePushes::cancelPressRepeat(int slot) {
    pressRepeat_.erase(slot);
}

void EnginePushes::cancelPressRepeats() {
    pressRepeat_.clear();
}

void EnginePushes::startPressRepeat(int slot) {
    pressRepeat_[slot] = engine_.services().scheduler.after(
        kRepeatDelaySeconds, [this, slot] { pressRepeatRound(slot, 0); });
}

void EnginePushes::pressRepeatRound(int slot, int round) {
    const GestureAction action = engine_.config().mapping(engine_.activeID(slot)).pressAction;
    engine_.actions().perform(action, slot);
    auto& repeats = pressRepeat_;
    if (round + 1 >= kRepeatRounds) {
        repeats.erase(slot);
        return;
    }
    repeats[slot] = engine_.services().scheduler.after(
        kRepeatIntervalSeconds, [this, slot, round] { pressRepeatRound(slot, round + 1); });
}

void EnginePushes::setLevel(double level, int id, const std::shared_ptr<ControlTarget>& target) {
    if (!LayerArray<int>::isValid(id)) return;
    if (target) target->encoderChanged(level);
    const auto value = static_cast<std::uint8_t>(MIDIValue::cc(level));
    engine_.layerFeedback().setValue(id, value);
    engine_.scheduleUIRefresh();
    engine_.layerFeedback().setValueKnown(id, true);
    engine_.scheduleUIRefresh();
    engine_.layerFeedback().setLastHardwareInput(id, engine_.services().clock.now());
    const EncoderMapping mapping = engine_.config().mapping(id);
    engine_.driver().ring(mapping, value, engine_.layers().isActive(mapping));
}

}  // namespace veldrin
