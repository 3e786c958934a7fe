#include "VeldrinCore/Foundation/Uuid.h"

#include "VeldrinCore/Foundation/Hashing.h"

namespace veldrin {
namespace {

constexpr std::size_t kTextLength = 36;
constexpr std::array<std::size_t, 4> kHyphenPositions{8, 13, 18, 23};

bool isHyphenPosition(std::size_t position) {
    for (auto hyphen : kHyphenPositions) {
        if (hyphen == position) return true;
    }
    return false;
}

std::optional<std::uint8_t> hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    return std::nullopt;
}

}  // namespace

std::optional<Uuid> Uuid::fromString(std::string_view text) {
    if (text.size() != kTextLength) return std::nullopt;
    Bytes bytes{};
    std::size_t nibble = 0;  // 32 nibbles, high one of each byte first
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        auto digit = hexDigitValue(text[i]);
        if (!digit) return std::nullopt;
        auto& byte = bytes[nibble / 2];
        byte = static_cast<std::uint8_t>(nibble % 2 == 0 ? *digit << 4 : byte | *digit);
        ++nibble;
    }
    return Uuid(bytes);
}

std::string Uuid::uuidString() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(kTextLength);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kDigits[bytes_[i] >> 4];
        text += kDigits[bytes_[i] & 0x0F];
    }
    return text;
}

Uuid JsonCoding<Uuid>::decode(const Json& json, const std::string& path) {
    const auto text = JsonCoding<std::string>::decode(json, path);
    if (auto uuid = Uuid::fromString(text)) return *uuid;
    throw DecodingError(DecodingError::Kind::dataCorrupted, path,
                        "Attempted to decode UUID from invalid UUID string.");
}

}  // namespace veldrin

std::size_t std::hash<veldrin::Uuid>::operator()(const veldrin::Uuid& uuid) const noexcept {
    std::size_t seed = 0;
    for (auto byte : uuid.bytes()) veldrin::hashCombine(seed, byte);
    return seed;
}
