#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace veldrin::NumberField {

// The number a MIDI number field stores for what the user entered: within 0–127.
constexpr std::int64_t clamped(std::int64_t entered) {
    return std::min<std::int64_t>(std::max<std::int64_t>(entered, 0), 127);
}

// What committing the field's text stores: a whole number (an optional minus and digits, as
// many as typed) kept within 0–127; none for an empty or unfinished entry, which leaves the
// stored number as it was and shows it again.
std::optional<std::int64_t> committed(std::string_view text);

}  // namespace veldrin::NumberField
