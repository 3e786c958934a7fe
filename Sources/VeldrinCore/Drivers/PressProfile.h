#pragma once

#include <optional>
#include <string>

namespace veldrin {

// The press texts a controller model offers in the inspector, and whether its controls can be
// turned while pushed and have a switch LED.
struct PressProfile {
    std::optional<std::string> press;
    std::string pressHelp;
    std::optional<std::string> longPress;
    std::string longPressHelp;
    std::optional<std::string> doublePress;
    std::string doublePressHelp;
    bool pushAndTurn = false;
    bool switchLED = false;

    bool operator==(const PressProfile&) const = default;

    // Push encoders with switch LEDs (the Twister, the web controller).
    static const PressProfile& standard();
    // Buttons that light but are not turned while pushed.
    static const PressProfile& buttons();
    // Controls without presses.
    static const PressProfile& none();
};

}  // namespace veldrin
