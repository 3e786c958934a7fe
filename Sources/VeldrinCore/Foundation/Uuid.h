#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "VeldrinCore/Foundation/Json.h"

namespace veldrin {

// A universally unique identifier: sixteen bytes, written as 36 upper-case hexadecimal
// characters with hyphens (8-4-4-4-12) and read in either case.
class Uuid {
  public:
    using Bytes = std::array<std::uint8_t, 16>;

    // The nil identifier, all bytes zero.
    constexpr Uuid() = default;
    constexpr explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}

    // A random (version 4) identifier drawn from `generator`; the caller owns the source of
    // randomness, so tests can seed it.
    template <std::uniform_random_bit_generator Generator>
    static Uuid random(Generator& generator) {
        std::uniform_int_distribution<unsigned> byte(0, 255);
        Bytes bytes{};
        for (auto& value : bytes) value = static_cast<std::uint8_t>(byte(generator));
        bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
        bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
        return Uuid(bytes);
    }

    // Exactly 36 characters, hyphens at 8, 13, 18 and 23 and hexadecimal digits of either
    // case everywhere else; any other text gives no value.
    static std::optional<Uuid> fromString(std::string_view text);

    std::string uuidString() const;
    const Bytes& bytes() const { return bytes_; }

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend auto operator<=>(const Uuid&, const Uuid&) = default;

  private:
    Bytes bytes_{};
};

template <>
struct JsonCoding<Uuid> {
    static Json encode(const Uuid& value) { return value.uuidString(); }
    static Uuid decode(const Json& json, const std::string& path);
};

}  // namespace veldrin

template <>
struct std::hash<veldrin::Uuid> {
    std::size_t operator()(const veldrin::Uuid& uuid) const noexcept;
};
