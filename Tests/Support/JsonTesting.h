#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "VeldrinCore/Foundation/Json.h"

namespace veldrin::test {

// The error a strict decoding of `text` fails with, or no value when it decodes.
template <typename T>
std::optional<DecodingError> decodingFailure(std::string_view text) {
    try {
        fromJson<T>(Json::parse(text));
    } catch (const DecodingError& error) {
        return error;
    }
    return std::nullopt;
}

}  // namespace veldrin::test
