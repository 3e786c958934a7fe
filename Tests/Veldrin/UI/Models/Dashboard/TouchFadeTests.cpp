#include "Veldrin/UI/Models/Dashboard/TouchFade.h"

#include <gtest/gtest.h>

namespace veldrin::touch_fade_tests {
namespace {

TEST(TouchFade, SnapsOnAndFadesSlowlyOff) {
    TouchFade fade;
    EXPECT_EQ(fade.strength(0), 0);
    EXPECT_TRUE(fade.isSettled(0));

    fade.set(true, 10);
    EXPECT_EQ(fade.strength(10), 0);
    EXPECT_GT(fade.strength(10.025), 0.5);  // ease-out: more than half way at half the time
    EXPECT_LT(fade.strength(10.025), 1);
    EXPECT_FALSE(fade.isSettled(10.025));
    EXPECT_EQ(fade.strength(10.05), 1);
    EXPECT_TRUE(fade.isSettled(10.05));

    fade.set(true, 11);  // still touched: nothing starts again
    EXPECT_EQ(fade.strength(11), 1);

    fade.set(false, 12);
    EXPECT_EQ(fade.strength(12), 1);
    EXPECT_GT(fade.strength(12.25), 0);
    EXPECT_LT(fade.strength(12.25), 0.5);
    EXPECT_FALSE(fade.isSettled(12.49));
    EXPECT_EQ(fade.strength(12.5), 0);
    EXPECT_TRUE(fade.isSettled(12.5));
}

TEST(TouchFade, ATouchDuringTheFadeStartsFromWhereTheBorderStands) {
    TouchFade fade;
    fade.set(true, 0);
    fade.set(false, 1);
    const double halfFaded = fade.strength(1.25);
    fade.set(true, 1.25);
    EXPECT_DOUBLE_EQ(fade.strength(1.25), halfFaded);  // no jump
    EXPECT_EQ(fade.strength(1.30), 1);
}

}  // namespace
}  // namespace veldrin::touch_fade_tests
