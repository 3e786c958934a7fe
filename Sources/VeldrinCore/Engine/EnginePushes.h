#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "VeldrinCore/Engine/ControlTarget.h"
#include "VeldrinCore/Engine/HoldState.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Model/GestureAction.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class ControlEngine;

// A pushed control: one edge at a time decides between a locked control, the Shift control,
// a wheel, an app control, a press action (with key-repeat for level steps), the hold
// gestures (long press, double press, push-turn, the Shift preview) and the plain push to the
// target. The actions themselves run in EngineActions.
class EnginePushes {
  public:
    explicit EnginePushes(ControlEngine& engine) : engine_(engine) {}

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

    // Sets layer id `id` to `level` 0…1: the target (when given), the value and the ring.
    void setLevel(double level, int id, const std::shared_ptr<ControlTarget>& target);

  private:
    void startPressRepeat(int slot);
    void pressRepeatRound(int slot, int round);

    ControlEngine& engine_;
    // The repeating presses of held controls, per slot.
    std::map<int, Task> pressRepeat_;
    std::map<int, HoldState> holds_;
    std::map<int, Task> showLayerTasks_;
    std::map<int, Task> longPressTasks_;
    std::map<int, Task> pendingTaps_;
};

}  // namespace veldrin
