#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veldrin {

// Base64 with the standard alphabet and "=" padding, without line breaks (RFC 4648, 4).
namespace Base64 {

std::string encode(std::span<const std::uint8_t> bytes);
std::string encode(std::string_view bytes);
// The bytes of standard Base64 text, its padding optional; none for any other character or
// an impossible length.
std::optional<std::vector<std::uint8_t>> decode(std::string_view text);

}  // namespace Base64

}  // namespace veldrin
