#pragma once

#include <algorithm>
#include <cstdint>

namespace veldrin::NumberField {

// The number a MIDI number field stores for what the user entered: within 0–127.
constexpr std::int64_t clamped(std::int64_t entered) {
    return std::min<std::int64_t>(std::max<std::int64_t>(entered, 0), 127);
}

}  // namespace veldrin::NumberField
