#pragma once

#include <cstdint>
#include <string>

namespace veldrin {

// One keypad button of the repeater's project.
struct RadioRA2Button {
    std::int64_t device = 0;     // the keypad's integration ID
    std::int64_t component = 0;  // the button's component number on that keypad
    std::string name;            // engraving, else name, else "Button <component>"
    std::string keypad;          // the keypad's name, "Keypad <device>" when it has none
    std::string area;            // innermost area enclosing the keypad, empty when none

    // "<device>:<component>", also the key of the button's LED state.
    std::string id() const { return std::to_string(device) + ":" + std::to_string(component); }

    bool operator==(const RadioRA2Button&) const = default;
};

}  // namespace veldrin
