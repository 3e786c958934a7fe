#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace veldrin {

// Base64 with the standard alphabet and "=" padding, without line breaks (RFC 4648, 4).
namespace Base64 {

std::string encode(std::span<const std::uint8_t> bytes);
std::string encode(std::string_view bytes);

}  // namespace Base64

}  // namespace veldrin
