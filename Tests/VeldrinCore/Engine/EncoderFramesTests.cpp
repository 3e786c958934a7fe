#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VeldrinCore/Engine/EncoderFrames.h"
#include "VeldrinCore/Engine/HoldState.h"

namespace veldrin::encoder_frames_tests {
namespace {

EncoderFrames frames(double lastRaw, std::vector<double> pending, double lastDelta) {
    EncoderFrames f(lastRaw);
    f.pendingMoves = std::move(pending);
    f.lastDelta = lastDelta;
    return f;
}

TEST(EncoderFrames, StepMeasuresFromTheNearestKnownPosition) {
    struct Case {
        std::string name;
        EncoderFrames before;
        std::uint8_t raw;
        double step;
        EncoderFrames after;
    };
    const Case cases[] = {
        {"plain turn from the last raw value", frames(60, {}, 0), 63, 3, frames(63, {}, 3)},
        {"tie against the last direction keeps the earlier candidate", frames(60, {64}, 3), 62, 2,
         frames(62, {64}, 2)},
        {"tie along the last direction takes the later candidate", frames(60, {64}, -3), 62, -2,
         frames(62, {}, -2)},
        {"a candidate equal to raw is skipped", frames(64, {70}, 1), 64, -6, frames(64, {}, -6)},
        {"raw equal to every position changes nothing", frames(64, {64, 64}, 5), 64, 0,
         frames(64, {64, 64}, 5)},
        {"the answered move and older ones are used up", frames(10, {20, 40, 90}, 1), 42, 2,
         frames(42, {90}, 2)},
        {"the nearest wins over the order", frames(10, {50, 12}, 1), 13, 1, frames(13, {}, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EncoderFrames f = c.before;
        EXPECT_EQ(f.step(c.raw), c.step);
        EXPECT_EQ(f, c.after);
    }
}

TEST(EncoderFrames, MovedKeepsTheNewestThreePositions) {
    EncoderFrames f(0);
    for (std::uint8_t value : {10, 20, 30}) f.moved(value);
    EXPECT_EQ(f.pendingMoves, (std::vector<double>{10, 20, 30}));
    f.moved(40);
    EXPECT_EQ(f.pendingMoves, (std::vector<double>{20, 30, 40}));
    EXPECT_EQ(f.lastRaw, 0);
}

TEST(EncoderFrames, ATurnAfterARingUpdateCountsFromTheNewRing) {
    // The engine puts 100 on a ring that stood at 20; the encoder then reports 101.
    EncoderFrames f(20);
    f.moved(100);
    EXPECT_EQ(f.step(101), 1);
    EXPECT_TRUE(f.pendingMoves.empty());
    EXPECT_EQ(f.step(99), -2);
}

TEST(HoldState, CarriesFreshFramesAndNoLevel) {
    const HoldState hold{.pressedAt = 12.5, .frames = EncoderFrames(64)};
    EXPECT_FALSE(hold.turned || hold.consumed || hold.isSecondPress || hold.shiftedLayer);
    EXPECT_FALSE(hold.value.has_value());
    EXPECT_EQ(hold.frames, EncoderFrames(64));
    EXPECT_EQ(hold.frames.lastDelta, 0);
}

}  // namespace
}  // namespace veldrin::encoder_frames_tests
