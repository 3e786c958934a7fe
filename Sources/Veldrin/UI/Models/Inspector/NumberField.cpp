#include "Veldrin/UI/Models/Inspector/NumberField.h"

namespace veldrin::NumberField {

std::optional<std::int64_t> committed(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // Past 127 every further digit only makes the number larger: stop counting there, so
    // that a number too long for any integer type still reads as "large".
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = std::min<std::int64_t>(magnitude * 10 + (c - '0'), 1000);
    }
    return clamped(negative ? -magnitude : magnitude);
}

}  // namespace veldrin::NumberField
