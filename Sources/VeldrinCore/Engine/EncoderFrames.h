#pragma once

#include <cstdint>
#include <vector>

namespace veldrin {

// De-jitter state of one absolute encoder. An encoder like the Twister's moves its own ring as
// it turns, so after the engine puts another value on the ring, the next raw values count from
// that new position. The frames remember the positions the engine sent and work out the real
// movement from whichever known position the raw value is nearest to.
struct EncoderFrames {
    static constexpr std::size_t kMaxPendingMoves = 3;

    double lastRaw = 0;  // the last raw value received
    // Ring positions the engine sent that the encoder may still answer from, oldest first.
    std::vector<double> pendingMoves{};
    double lastDelta = 0;  // the last non-zero movement, for breaking ties

    EncoderFrames() = default;
    // Fresh frames for value `value`: nothing pending, no movement yet.
    explicit EncoderFrames(double value) : lastRaw(value) {}

    // The movement that raw value `raw` makes; updates the frames. Zero, and no change, when
    // `raw` equals every known position.
    double step(std::uint8_t raw);

    // Records a ring position the engine sent; only the newest three are kept.
    void moved(std::uint8_t value);

    bool operator==(const EncoderFrames&) const = default;
};

}  // namespace veldrin
