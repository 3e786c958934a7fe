#pragma once

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "VeldrinCore/Engine/ControlTarget.h"
#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Engine/HoldState.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Model/GestureAction.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class Clock;
class ControllerDriver;
class EngineActions;
class EngineActivity;
class EngineAppControls;
class EngineBanks;
class EngineFeedback;
class EngineLayers;
class EngineTargets;
class EngineTurns;
class EngineWheels;
class LayerFeedback;
class Scheduler;

// A pushed control: one edge at a time decides between a locked control, the Shift control,
// a wheel, an app control, a press action (with key-repeat for level steps), the hold
// gestures (long press, double press, push-turn, the Shift preview) and the plain push to the
// target. The actions themselves run in EngineActions.
class EnginePushes {
  public:
    // What a push reaches.
    struct Uses {
        EngineConfigSource& configSource;
        ControllerDriver& driver;
        LayerFeedback& layerFeedback;
        EngineLayers& layers;
        Signal<>& changed;
        Scheduler& scheduler;
        const Clock& clock;
        EngineActivity& activity;
        EngineTargets& targets;
        EngineTurns& turns;
        EngineWheels& wheels;
        EngineActions& actions;
        EngineFeedback& feedback;
        EngineBanks& banks;
        EngineAppControls& appControls;
    };

    explicit EnginePushes(Uses uses) : uses_(std::move(uses)) {}

    // The hold of a control whose push is held; null when none. Turns note on it that the
    // control turned and carry their de-jitter frames in it.
    HoldState* hold(int slot);
    const HoldState* hold(int slot) const;
    // The held control turned: its long press no longer fires.
    void cancelLongPress(int slot) { longPressTasks_.erase(slot); }
    // Slots that are held or wait for a second press.
    std::vector<int> slotsWithPressState() const;
    // Ends the slot's hold and pending gestures at once, running nothing.
    void endPressState(int slot);

    // One push edge; `main` is the slot's main-layer mapping, `layer` the layer id to act on
    // (none: the slot's shown layer).
    void handlePush(bool isOn, const EncoderMapping& main, std::optional<int> layer);

    void beginHold(const EncoderMapping& main);
    void endHold(const EncoderMapping& main);
    // Shows the other layer of a held control.
    void shiftWhileHeld(int slot);
    // A completed single tap of a control with hold gestures.
    void tap(int slot);

    void cancelPressRepeat(int slot);
    void cancelPressRepeats();

  private:
    void startPressRepeat(int slot);
    void pressRepeatRound(int slot, int round);

    Uses uses_;
    // The repeating presses of held controls, per slot.
    std::map<int, Task> pressRepeat_;
    std::map<int, HoldState> holds_;
    std::map<int, Task> showLayerTasks_;
    std::map<int, Task> longPressTasks_;
    std::map<int, Task> pendingTaps_;
};

}  // namespace veldrin
