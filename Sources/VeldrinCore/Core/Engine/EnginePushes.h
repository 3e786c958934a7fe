#pragma once

#include <memory>
#include <optional>

#include "VeldrinCore/Core/ControlTarget.h"
#include "VeldrinCore/Core/EncoderMapping.h"
#include "VeldrinCore/Core/GestureAction.h"

namespace veldrin {

class ControlEngine;

// A pushed control: one edge at a time decides between a locked control, the Shift control,
// a wheel, an app control, a press action (with key-repeat for level steps), the hold
// gestures (long press, double press, push-turn, the Shift preview) and the plain push to the
// target. Also runs the gesture actions a control performs.
class EnginePushes {
  public:
    explicit EnginePushes(ControlEngine& engine) : engine_(engine) {}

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
    // Carries out `action` for control `slot`; reports its own activity, never fails.
    void perform(const GestureAction& action, int slot);

  private:
    void startPressRepeat(int slot);
    void pressRepeatRound(int slot, int round);
    void runCommand(const std::string& command, int id);
    void runShortcut(const std::string& name, int id);
    void openApp(const std::string& identifier, int id);
    void toggle(const std::string& path, int id, const EncoderMapping& mapping,
                const std::shared_ptr<ControlTarget>& target);
    void report(int id, std::string text);
    void appPressed(const EncoderMapping& mapping);

    ControlEngine& engine_;
};

}  // namespace veldrin
