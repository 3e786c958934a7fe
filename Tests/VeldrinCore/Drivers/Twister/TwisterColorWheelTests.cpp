#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VeldrinCore/Drivers/Twister/TwisterColorWheel.h"

namespace veldrin::test::twister_color_wheel_tests {
namespace {

namespace wheel = TwisterColorWheel;

constexpr double kTolerance = 1e-12;

TEST(TwisterColorWheel, Constants) {
    EXPECT_EQ(wheel::off, 0);
    EXPECT_EQ(wheel::defaultOn, 1);
    EXPECT_FALSE(wheel::range.contains(0));
    EXPECT_TRUE(wheel::range.contains(1));
    EXPECT_TRUE(wheel::range.contains(126));
    EXPECT_FALSE(wheel::range.contains(127));
}

TEST(TwisterColorWheel, NamedColorsInMenuOrderWithTheirHues) {
    struct Row {
        std::string_view name;
        int value;
        double degrees;
    };
    const std::vector<Row> rows{
        {"Blue", 1, 240},         {"Azure", 11, 211.2},    {"Cyan", 22, 179.52},
        {"Teal", 29, 159.36},     {"Green", 43, 119.04},   {"Lime", 53, 90.24},
        {"Yellow", 64, 58.56},    {"Amber", 69, 44.16},    {"Orange", 74, 29.76},
        {"Red", 84, 0.96},        {"Rose", 91, 340.8},     {"Pink", 98, 320.64},
        {"Magenta", 105, 300.48}, {"Purple", 112, 280.32}, {"Violet", 119, 260.16},
    };
    ASSERT_EQ(wheel::named.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(std::string(rows[i].name));
        EXPECT_EQ(wheel::named[i].name, rows[i].name);
        EXPECT_EQ(wheel::named[i].value, rows[i].value);
        EXPECT_NEAR(wheel::hue(rows[i].value) * 360, rows[i].degrees, 1e-9);
        EXPECT_EQ(wheel::name(rows[i].value), rows[i].name);
    }
}

TEST(TwisterColorWheel, HueClampsTheValueAndStaysBelowOne) {
    constexpr double twoThirds = 2.0 / 3.0;
    struct Case {
        int value;
        double hue;
    };
    const std::vector<Case> cases{
        {0, twoThirds},   {1, twoThirds},
        {126, twoThirds}, {127, twoThirds},
        {84, 0.96 / 360}, {64, 58.56 / 360},
        {-5, twoThirds},  {std::numeric_limits<int>::max(), twoThirds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.value));
        EXPECT_NEAR(wheel::hue(c.value), c.hue, kTolerance);
    }
    for (int value = 1; value <= 126; ++value) {
        EXPECT_GE(wheel::hue(value), 0.0);
        EXPECT_LT(wheel::hue(value), 1.0);
    }
}

TEST(TwisterColorWheel, ValueWrapsHuesAroundTheWheel) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double hue;
        int value;
    };
    const std::vector<Case> cases{
        {0.0, 84},
        {1.0, 84},
        {1.0 / 6.0, 64},  // scales to exactly 62.5, which rounds up
        {1.0 / 3.0, 43},
        {0.5, 22},
        {2.0 / 3.0, 1},
        {5.0 / 6.0, 105},
        {-0.25, 116},
        {1.25, 53},
        // Not on the wheel: blue, never a failure.
        {nan, wheel::defaultOn},
        {inf, wheel::defaultOn},
        {-inf, wheel::defaultOn},
        {std::numeric_limits<double>::max(), wheel::defaultOn},  // overflows when scaled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hue " + std::to_string(c.hue));
        EXPECT_EQ(wheel::value(c.hue), c.value);
    }
}

TEST(TwisterColorWheel, ValueOfHueGivesTheValueBack) {
    for (int value = 1; value <= 125; ++value) {
        EXPECT_EQ(wheel::value(wheel::hue(value)), value) << "value " << value;
    }
    EXPECT_EQ(wheel::value(wheel::hue(126)), 1);  // 126 and 1 are the same blue
}

TEST(TwisterColorWheel, TintHueIsNoneWithoutAColour) {
    EXPECT_EQ(wheel::tintHue(std::nullopt), std::nullopt);
    EXPECT_EQ(wheel::tintHue(wheel::off), std::nullopt);
    ASSERT_TRUE(wheel::tintHue(1).has_value());
    EXPECT_NEAR(*wheel::tintHue(1), 2.0 / 3.0, kTolerance);
    EXPECT_NEAR(*wheel::tintHue(127), 2.0 / 3.0, kTolerance);  // clamped like hue(for:)
}

TEST(TwisterColorWheel, NameIsTheNearestNamedColourAndTiesGoToTheEarlier) {
    struct Case {
        int value;
        std::string_view name;
    };
    const std::vector<Case> cases{
        {0, "Off"},
        {1, "Blue"},
        {6, "Blue"},  // as far from Blue (1) as from Azure (11)
        {16, "Azure"},
        {17, "Cyan"},
        {127, "Violet"},
        {-1, "Blue"},
        {std::numeric_limits<int>::min(), "Blue"},
        {std::numeric_limits<int>::max(), "Violet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.value));
        EXPECT_EQ(wheel::name(c.value), c.name);
    }
}

TEST(TwisterColorWheel, ScreenColoursAreTheHueAtSaturation085AndFullBrightness) {
    const struct {
        int value;
        TwisterColorWheel::RGB expected;
    } cases[] = {
        {1, {0.15, 0.15, 1.0}},     // blue
        {126, {0.15, 0.15, 1.0}},   // the same blue at the other end of the wheel
        {500, {0.15, 0.15, 1.0}},   // above 126 draws as 126
        {-5, {0.15, 0.15, 1.0}},    // below 1 draws as 1
        {43, {0.1636, 1.0, 0.15}},  // green, hue ≈ 119°
    };
    for (const auto& c : cases) {
        const auto rgb = TwisterColorWheel::color(c.value);
        EXPECT_NEAR(rgb.red, c.expected.red, 0.001) << c.value;
        EXPECT_NEAR(rgb.green, c.expected.green, 0.001) << c.value;
        EXPECT_NEAR(rgb.blue, c.expected.blue, 0.001) << c.value;
    }
}

TEST(TwisterColorWheel, LightTextOnOffAndDarkColoursOnly) {
    const struct {
        int value;
        bool light;
    } cases[] = {{0, true}, {1, true}, {84, true}, {64, false}, {43, false}, {22, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(TwisterColorWheel::prefersLightText(c.value), c.light) << c.value;
    }
}

}  // namespace
}  // namespace veldrin::test::twister_color_wheel_tests
