#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace veldrin {

// The SHA-256 digest (FIPS 180-4) of a byte string, computed incrementally.
class Sha256 {
  public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256();

    void update(std::span<const std::uint8_t> bytes);
    void update(std::string_view bytes);
    // The digest of everything given so far; the object is spent afterwards.
    Digest finish();

    static Digest hash(std::string_view bytes);

  private:
    void compressBlock(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t totalBytes_ = 0;
};

}  // namespace veldrin
