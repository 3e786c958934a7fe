#pragma once

#include <optional>

#include "VeldrinCore/Foundation/Json.h"

// How the UA Console target and learning read the UA Mixer Engine's values: a Boolean counts
// as a number (true as 1, false as 0), and a value's truth is that of a non-zero number.
namespace veldrin::UAValue {

inline std::optional<double> number(const Json& value) {
    if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
    if (value.is_number()) return value.get<double>();
    return std::nullopt;
}

// None for a value that is not a number.
inline std::optional<bool> truth(const Json& value) {
    if (const auto n = number(value)) return *n != 0;
    return std::nullopt;
}

}  // namespace veldrin::UAValue
