#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VeldrinCore/Drivers/SecondValue.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {

// What one control shows on a screen or a web page: the state of the slot's shown layer, as
// its engine reports it to a driver with screens.
struct ControlDisplay {
    EncoderMapping mapping{};  // the mapping of the shown layer
    // The mapping's name, else the engine's automatic label, else empty.
    std::string name{};
    std::optional<std::uint8_t> value{};  // 0–127; absent while the engine knows no value
    std::optional<std::string> valueText{};
    std::optional<bool> isOn{};  // absent until the target reports a state
    bool isSilenced = false;
    bool isAlerting = false;
    std::optional<SecondValue> second{};

    bool operator==(const ControlDisplay&) const = default;
};

}  // namespace veldrin
