#pragma once

#include <optional>
#include <string>

namespace veldrin {

class ControlEngine;
struct KnobActivity;

// What the knob HUD shows for one activity: what the control does and its new value, or an
// engine event (a bank's name, Shift or meter view switched) as a title alone.
struct KnobHUDMessage {
    std::string title;
    std::string value;  // empty for events
    // The control's icon (its own, else its kind's), a knob icon string; none for events.
    std::optional<std::string> icon{};
    // The icon shows in its muted variant: the control counts as muted now.
    bool isMuted = false;

    bool operator==(const KnobHUDMessage&) const = default;

    // The message of `activity` on `engine`; none for a control that is neither assigned nor
    // locked. The title is the control's own name, else its automatic label; a locked
    // control's is its note, "Reserved" without one. The value is the gesture's text, else
    // "On" or "Off" for a press that left a switch state, else the level in percent. The icon
    // is muted while the control's switch indicator says a volume or mute control is muted.
    static std::optional<KnobHUDMessage> of(const ControlEngine& engine,
                                            const KnobActivity& activity);

    // The message on one line, for a tooltip or a window title.
    std::string line() const;
};

}  // namespace veldrin
