#pragma once

#include <cstdint>
#include <string>

namespace veldrin {

// A control's second value, shown beside its main value (for example a stereo channel's pan).
struct SecondValue {
    std::uint8_t position = 0;  // 0–127: where a screen draws it
    std::string text{};         // what it reads

    // Drivers compare with the value they last showed to skip repeats.
    bool operator==(const SecondValue&) const = default;
};

}  // namespace veldrin
