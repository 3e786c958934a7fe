#include "VeldrinCore/Foundation/ClockSeededRandom.h"

#include <bit>
#include <cstdint>

namespace veldrin {

ClockSeededRandom::ClockSeededRandom(const Clock& clock) {
    // Both readings carry sub-second digits; their bit patterns mixed make the seed.
    const auto wall = std::bit_cast<std::uint64_t>(clock.date());
    const auto monotonic = std::bit_cast<std::uint64_t>(clock.now());
    std::seed_seq seed{static_cast<std::uint32_t>(wall), static_cast<std::uint32_t>(wall >> 32),
                       static_cast<std::uint32_t>(monotonic),
                       static_cast<std::uint32_t>(monotonic >> 32)};
    generator_.seed(seed);
}

}  // namespace veldrin
