#include <gtest/gtest.h>

#include <vector>

#include "VeldrinCore/Drivers/Profile/CircularTouch.h"

namespace veldrin::circular_touch_tests {
namespace {

// Feeds readings 10 ms apart from `start`; gives the steps of each.
std::vector<int> feed(CircularTouch& touch, const std::vector<int>& readings, double start = 0) {
    std::vector<int> steps;
    double now = start;
    for (int raw : readings) {
        steps.push_back(touch.step(raw, now));
        now += 0.01;
    }
    return steps;
}

TEST(CircularTouch, AFingerMovingOnStepsWholeStepsAfterPlacing) {
    CircularTouch touch;
    EXPECT_EQ(feed(touch, {10, 10, 10, 12, 14, 16, 18}), (std::vector<int>{0, 0, 0, 1, 1, 2, 2}));
}

TEST(CircularTouch, StepsCrossTheWrapOfTheCircle) {
    CircularTouch touch;
    // Placed at 126; the position follows to 127 and then 0.5: one step each.
    EXPECT_EQ(feed(touch, {124, 125, 126, 0, 2}), (std::vector<int>{0, 0, 0, 1, 1}));
    EXPECT_EQ(feed(touch, {2, 0}, 1.0), (std::vector<int>{0, 0}));
}

TEST(CircularTouch, ReversingNeedsMoreTravel) {
    CircularTouch touch;
    feed(touch, {40, 40, 40, 44});  // now moving up
    // Down by 1.5 steps is not enough to reverse; a further move is.
    EXPECT_EQ(touch.step(40, 0.05), 0);
    EXPECT_EQ(touch.step(36, 0.06), -3);
}

TEST(CircularTouch, AJumpOrAPauseStartsOver) {
    CircularTouch touch;
    feed(touch, {10, 10, 10});
    EXPECT_EQ(touch.step(40, 0.04), 0);  // jump of 30
    EXPECT_EQ(touch.step(42, 0.05), 1);
    EXPECT_EQ(touch.step(50, 0.40), 0);  // after a pause: placing again
    EXPECT_EQ(touch.step(52, 0.41), 0);
    EXPECT_EQ(touch.step(54, 0.42), 0);
    EXPECT_EQ(touch.step(56, 0.43), 1);
}

}  // namespace
}  // namespace veldrin::circular_touch_tests
