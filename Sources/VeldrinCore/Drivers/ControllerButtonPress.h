#pragma once

namespace veldrin {

// A button message a driver offers to its host's Shift and meter button handling before
// handling it itself.
struct ControllerButtonPress {
    int channel = 1;      // 1–16
    int number = 0;       // note or controller number
    bool isNote = false;  // a Note On or Off rather than a control change
    bool isOn = false;    // pressed: a Note On, or a control change with value 64 or more
    // One of the controller's own knob or bank-button messages, so it may never be learned as
    // the Shift or meter button.
    bool isControlMessage = false;

    bool operator==(const ControllerButtonPress&) const = default;
};

}  // namespace veldrin
