#include "Veldrin/UI/Models/Common/LEDRingView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace veldrin::led_ring_view_tests {
namespace {

LEDRingView knob(int value, RingStyle style, bool known = true) {
    LEDRingView view;
    view.value = static_cast<std::uint8_t>(value);
    view.isValueKnown = known;
    view.style = style;
    return view;
}

// The indices of the LEDs lit at full level.
std::vector<int> fullyLit(const LEDRingView& view) {
    std::vector<int> lit;
    const auto levels = view.ledLevels();
    for (int i = 0; i < LEDRingView::ledCount; ++i)
        if (levels[static_cast<std::size_t>(i)] == 1) lit.push_back(i);
    return lit;
}

std::vector<int> range(int from, int to) {
    std::vector<int> all;
    for (int i = from; i <= to; ++i) all.push_back(i);
    return all;
}

TEST(LEDRingView, EachStyleLightsItsLEDsAtTheEndsAndTheMiddle) {
    struct Case {
        const char* name;
        RingStyle style;
        int value;
        std::vector<int> lit;
    };
    const std::vector<Case> cases{
        {"dot at 0", RingStyle::dot, 0, {0}},
        {"bar at 0", RingStyle::bar, 0, {0}},
        {"blendedBar at 0", RingStyle::blendedBar, 0, {0}},
        {"spread at 0", RingStyle::spread, 0, {5}},
        {"dot at 64", RingStyle::dot, 64, {5}},
        {"bar at 64", RingStyle::bar, 64, range(0, 5)},
        {"blendedBar at 64", RingStyle::blendedBar, 64, range(0, 5)},
        {"spread at 64", RingStyle::spread, 64, range(2, 8)},
        {"dot at 127", RingStyle::dot, 127, {10}},
        {"bar at 127", RingStyle::bar, 127, range(0, 10)},
        {"blendedBar at 127", RingStyle::blendedBar, 127, range(0, 10)},
        {"spread at 127", RingStyle::spread, 127, range(0, 10)},
    };
    for (const auto& c : cases) EXPECT_EQ(fullyLit(knob(c.value, c.style)), c.lit) << c.name;

    // The LED just past a blended bar's value glows in proportion: 64 is 5.04 of 10.
    EXPECT_NEAR(knob(64, RingStyle::blendedBar).ledLevels()[6], 0.04, 0.001);
    EXPECT_EQ(knob(64, RingStyle::blendedBar).ledLevels()[7], 0);
    EXPECT_EQ(knob(64, RingStyle::bar).ledLevels()[6], 0);
}

TEST(LEDRingView, LEDsSitOnTheRingFromTheLowerLeftOverTheTopWithTheGapAtTheBottom) {
    const auto ring = knob(0, RingStyle::bar).ring(100, 100);
    const double radius = 100 * 0.5 - 7;
    const double unit = 100 * 0.045;
    ASSERT_EQ(ring.leds.size(), 11u);
    auto centre = [&](int i) {
        const Rect& r = ring.leds[static_cast<std::size_t>(i)].shape.rect;
        return Point{r.midX(), r.midY()};
    };
    EXPECT_NEAR(centre(0).x, 50 - radius * std::sqrt(0.5), 1e-9);  // lower left
    EXPECT_NEAR(centre(0).y, 50 + radius * std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(centre(5).x, 50, 1e-9);  // top
    EXPECT_NEAR(centre(5).y, 50 - radius, 1e-9);
    EXPECT_NEAR(centre(10).x, 50 + radius * std::sqrt(0.5), 1e-9);  // lower right
    EXPECT_NEAR(ring.leds[0].shape.rect.width, 2 * unit, 1e-9);
    EXPECT_NEAR(ring.cap.shape.rect.width, 2 * (radius - 2.6 * unit), 1e-9);
}

TEST(LEDRingView, BrightnessGreysAndGlowFollowTheLevelAndTheDimming) {
    const auto lit = knob(127, RingStyle::bar).ring(64, 64);
    EXPECT_EQ(lit.leds[3].fill, DrawColor::gray(1.0));
    ASSERT_TRUE(lit.leds[3].glow.has_value());
    EXPECT_EQ(lit.leds[3].glow->color, DrawColor::white(0.8));
    EXPECT_EQ(lit.leds[3].glow->radius, 3);

    auto dimmed = knob(127, RingStyle::bar);
    dimmed.isDimmed = true;
    const auto dim = dimmed.ring(64, 64);
    EXPECT_DOUBLE_EQ(dim.brightness[3], 0.45);
    EXPECT_NEAR(dim.leds[3].fill->rgb.red, 0.571, 1e-9);
    EXPECT_FALSE(dim.leds[3].glow.has_value());

    // A faint LED (≤ 0.05) does not glow; 0.04 past the blended bar is such a one.
    const auto faint = knob(64, RingStyle::blendedBar).ring(64, 64);
    EXPECT_FALSE(faint.leds[6].glow.has_value());
    EXPECT_EQ(faint.leds[7].fill, DrawColor::gray(0.22));

    const auto unknown = knob(64, RingStyle::bar, false).ring(64, 64);
    for (const auto& led : unknown.leds) {
        EXPECT_EQ(led.fill, DrawColor::gray(0.22));
        EXPECT_FALSE(led.glow.has_value());
    }
    EXPECT_EQ(unknown.value.text, "\u2013");
}

TEST(LEDRingView, TheNumberIsTheRoundedPercentageSizedByTheShorterSide) {
    EXPECT_EQ(knob(126, RingStyle::bar).valueText(), "99");
    EXPECT_EQ(knob(1, RingStyle::bar).valueText(), "1");
    EXPECT_EQ(knob(127, RingStyle::bar).valueText(), "100");
    const auto ring = knob(64, RingStyle::bar).ring(100, 50);
    EXPECT_EQ(ring.value.text, "50");
    EXPECT_DOUBLE_EQ(ring.value.size, 50 * 0.16);
    EXPECT_EQ(ring.value.color, DrawColor::white(0.85));
    auto onFace = knob(64, RingStyle::bar);
    onFace.fillsPlace = true;
    onFace.isDimmed = true;
    EXPECT_EQ(onFace.ring(64, 64).value.color, DrawColor::primary(0.45));
}

TEST(LEDRingView, TheSwitchLEDTakesItsColourFromItsState) {
    const DrawColor live = DrawColor::led(0.3);
    const DrawColor on = DrawColor::twister(64);
    const DrawColor off = DrawColor::twister(20);
    struct Case {
        const char* name;
        std::optional<bool> state;
        std::optional<DrawColor> switchColor, onColor, offColor;
        bool dimmed;
        std::optional<DrawColor> expected;
        bool glows;
    };
    const std::vector<Case> cases{
        {"on with a live colour", true, live, on, off, false, live, true},
        {"on with an on colour", true, std::nullopt, on, off, false, on, true},
        {"on without colours", true, std::nullopt, std::nullopt, std::nullopt, false,
         DrawColor::white(0.85), true},
        {"off", false, live, on, off, false, off.times(0.8), false},
        {"off and dimmed", false, live, on, off, true, off.times(0.8), false},
        {"off without an off colour", false, live, on, std::nullopt, false, std::nullopt, false},
        {"absent", std::nullopt, live, on, off, false, off.times(0.8), false},
        {"absent and dimmed", std::nullopt, live, on, off, true, off.times(0.55), false},
        {"absent without an off colour", std::nullopt, live, on, std::nullopt, false, std::nullopt,
         false},
    };
    for (const auto& c : cases) {
        auto view = knob(64, RingStyle::bar);
        view.switchLED = c.state;
        view.switchColor = c.switchColor;
        view.onColor = c.onColor;
        view.offColor = c.offColor;
        view.isDimmed = c.dimmed;
        const auto ring = view.ring(64, 64);
        if (!c.expected) {
            EXPECT_FALSE(ring.switchLED.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(ring.switchLED.has_value()) << c.name;
        EXPECT_EQ(ring.switchLED->stroke, c.expected) << c.name;
        EXPECT_EQ(ring.switchLED->glow.has_value(), c.glows) << c.name;
        EXPECT_EQ(ring.switchLED->shape.startDegrees, 68) << c.name;
        EXPECT_EQ(ring.switchLED->shape.endDegrees, 112) << c.name;
        EXPECT_DOUBLE_EQ(ring.switchLED->lineWidth, 1.6 * 64 * 0.045) << c.name;
    }
}

TEST(LEDRingView, NoSwitchLEDWhileBlinkDarkOrWithoutASwitch) {
    auto view = knob(64, RingStyle::bar);
    view.switchLED = true;
    view.isBlinkDark = true;
    EXPECT_FALSE(view.ring(64, 64).switchLED.has_value());
    view.isBlinkDark = false;
    view.showsSwitch = false;
    EXPECT_FALSE(view.ring(64, 64).switchLED.has_value());
}

TEST(LEDRingView, PlainKnobsDrawATrackAndAPointerOrADotInsteadOfLEDs) {
    auto pot = knob(127, RingStyle::bar);
    pot.knobStyle = "pot";
    pot.switchLED = true;
    const auto potRing = pot.ring(64, 64);
    EXPECT_TRUE(potRing.leds.empty());
    ASSERT_EQ(potRing.plainKnob.size(), 3u);  // track, value arc, pointer
    EXPECT_EQ(potRing.plainKnob[0].shape.startDegrees, 135);
    EXPECT_EQ(potRing.plainKnob[0].shape.endDegrees, 405);
    EXPECT_EQ(potRing.plainKnob[1].shape.endDegrees, 405);
    const double cap = 64 * 0.5 - 7 - 2.6 * 64 * 0.045;
    const auto& pointer = potRing.plainKnob[2].shape.points;
    const double direction = 405 * std::numbers::pi / 180;
    EXPECT_NEAR(pointer[0].x, 32 + 0.45 * cap * std::cos(direction), 1e-9);
    EXPECT_NEAR(pointer[1].y, 32 + 0.95 * cap * std::sin(direction), 1e-9);
    EXPECT_TRUE(potRing.switchLED.has_value());
    EXPECT_EQ(potRing.value.text, "100");

    auto encoder = knob(0, RingStyle::bar);
    encoder.knobStyle = "encoder";
    const auto encoderRing = encoder.ring(64, 64);
    ASSERT_EQ(encoderRing.plainKnob.size(), 2u);  // full track, dot
    EXPECT_EQ(
        encoderRing.plainKnob[0].shape.endDegrees - encoderRing.plainKnob[0].shape.startDegrees,
        360);
    EXPECT_EQ(encoderRing.plainKnob[1].shape.rect.width, 7);
    EXPECT_TRUE(encoderRing.plainKnob[1].glow.has_value());

    auto unknownPot = pot;
    unknownPot.isValueKnown = false;
    EXPECT_EQ(unknownPot.ring(64, 64).plainKnob.size(), 1u);  // the track alone
    auto odd = pot;
    odd.knobStyle = "slider";
    EXPECT_EQ(odd.ring(64, 64).plainKnob.size(), 3u);
}

TEST(LEDRingView, ANonSquareCanvasHasAnEllipticBackgroundAndACircularRing) {
    const auto ring = knob(64, RingStyle::bar).ring(120, 64);
    EXPECT_EQ(ring.background.shape.rect, (Rect{1, 1, 118, 62}));
    EXPECT_EQ(ring.cap.shape.rect.width, ring.cap.shape.rect.height);
    EXPECT_EQ(ring.cap.shape.rect.midX(), 60);
}

TEST(LEDRingView, AFaderShowsItsSlotLevelAndThumb) {
    LEDRingView fader;
    fader.isFader = true;
    fader.isValueKnown = true;
    fader.value = 127;
    const auto full = fader.fader(40, 108);
    EXPECT_EQ(full.slot.shape.rect, (Rect{17, 4, 6, 100}));
    ASSERT_TRUE(full.fill && full.thumb);
    EXPECT_EQ(full.fill->shape.rect, (Rect{17, 4, 6, 100}));
    EXPECT_EQ(full.thumb->shape.rect, (Rect{9, 1, 22, 6}));
    EXPECT_EQ(full.fill->fill, DrawColor::accent(0.9));

    fader.isValueKnown = false;
    const auto unknown = fader.fader(40, 108);
    EXPECT_FALSE(unknown.fill || unknown.thumb);
}

TEST(LEDRingView, AFadersSpokenPercentageIsCutTowardZero) {
    LEDRingView fader;
    fader.isFader = true;
    fader.isValueKnown = true;
    struct Case {
        int value;
        const char* label;
    };
    // Value 1 is 0.79 % and 100 is 78.7 %: both are cut, never rounded up.
    for (const Case& c : {Case{1, "Fader at 0 percent"}, Case{100, "Fader at 78 percent"},
                          Case{126, "Fader at 99 percent"}, Case{127, "Fader at 100 percent"},
                          Case{64, "Fader at 50 percent"}, Case{0, "Fader at 0 percent"}}) {
        fader.value = static_cast<std::uint8_t>(c.value);
        EXPECT_EQ(fader.accessibilityLabel(), c.label) << c.value;
    }
    fader.isValueKnown = false;
    EXPECT_EQ(fader.accessibilityLabel(), "Fader, level unknown");

    EXPECT_EQ(knob(64, RingStyle::bar).accessibilityLabel(), "Value 64 of 127");
    EXPECT_EQ(knob(64, RingStyle::bar, false).accessibilityLabel(), "Value unknown");
    LEDRingView pad = fader;
    pad.isPad = true;
    EXPECT_EQ(pad.drawing(), LEDRingView::Drawing::pad);
    EXPECT_EQ(pad.accessibilityLabel(), "Pad");
    pad.switchLED = true;
    EXPECT_EQ(pad.accessibilityLabel(), "Pad, on");
}

TEST(LEDRingView, PadSizesAndCornersFollowTheShape) {
    struct Case {
        const char* shape;
        double width, height, corner;
    };
    const double s = 64 - 10;
    const std::vector<Case> cases{
        {"square", s, s, 0.2 * s},
        {"wide", s, 0.42 * s, 0.2 * 0.42 * s},
        {"tall", 0.42 * s, s, 0.2 * 0.42 * s},
        {"round", s, s, 0.5 * s},
        {"small", 0.6 * s, 0.6 * s, 0.2 * 0.6 * s},
        {"triangle", 0.6 * s, 0.6 * s, 0.2 * 0.6 * s},
        {"diamond", 0.7 * s, 0.7 * s, 0.2 * 0.7 * s},
        {"ring", s, s, 0.2 * s},
        {"hexagon", s, s, 0.2 * s},
    };
    for (const auto& c : cases) {
        LEDRingView view;
        view.isPad = true;
        view.padShape = c.shape;
        const auto pad = view.pad(64, 64);
        EXPECT_NEAR(pad.rect.width, c.width, 1e-9) << c.shape;
        EXPECT_NEAR(pad.rect.height, c.height, 1e-9) << c.shape;
        EXPECT_NEAR(pad.rect.midX(), 32, 1e-9) << c.shape;
        EXPECT_NEAR(pad.corner, c.corner, 1e-9) << c.shape;
        EXPECT_EQ(pad.outline.stroke, DrawColor::primary(LEDRingView::kOutlineOpacity)) << c.shape;
        EXPECT_EQ(pad.outline.lineWidth, 1) << c.shape;
    }

    LEDRingView onFace;
    onFace.isPad = true;
    onFace.padShape = "wide";
    onFace.fillsPlace = true;
    const auto placed = onFace.pad(90, 40);
    EXPECT_EQ(placed.rect, (Rect{1, 1, 88, 38}));
    EXPECT_EQ(placed.surface.fill, DrawColor::primary(0.09));
    EXPECT_EQ(placed.outline.stroke, DrawColor::primary(LEDRingView::kOutlineOpacity));
    EXPECT_EQ(placed.outline.lineWidth, 1.2);

    onFace.padShape = "smallSquare";
    EXPECT_EQ(onFace.pad(90, 40).surface.shape.corner, 2);
}

TEST(LEDRingView, PadOutlinesPointTheWayTheirShapeSays) {
    const Rect r{0, 0, 10, 20};
    using P = std::vector<Point>;
    EXPECT_EQ(LEDRingView::padPath("triangle", r, 3).points, (P{{0, 0}, {10, 10}, {0, 20}}));
    EXPECT_EQ(LEDRingView::padPath("triangleLeft", r, 3).points, (P{{10, 0}, {0, 10}, {10, 20}}));
    EXPECT_EQ(LEDRingView::padPath("triangleUp", r, 3).points, (P{{0, 20}, {5, 0}, {10, 20}}));
    EXPECT_EQ(LEDRingView::padPath("triangleDown", r, 3).points, (P{{0, 0}, {10, 0}, {5, 20}}));
    EXPECT_EQ(LEDRingView::padPath("diamond", r, 3).points,
              (P{{5, 0}, {10, 10}, {5, 20}, {0, 10}}));
    EXPECT_EQ(LEDRingView::padPath("smallSquare", r, 7).corner, 2);
    EXPECT_EQ(LEDRingView::padPath("round", r, 7), Shape::roundedRect(r, 7));
    EXPECT_EQ(LEDRingView::padPath("anything", r, 7), Shape::roundedRect(r, 7));
}

TEST(LEDRingView, PadLightsFillOrRimByStateAndColour) {
    const DrawColor live = DrawColor::led(0.5);
    const DrawColor on = DrawColor::twister(64);
    const DrawColor off = DrawColor::twister(20);
    LEDRingView view;
    view.isPad = true;
    view.padShape = "triangle";
    view.switchLED = true;

    // A lit triangle shows a rounded-rectangle light inside its triangle outline.
    const auto lit = view.pad(64, 64);
    ASSERT_TRUE(lit.light.has_value());
    EXPECT_EQ(lit.light->shape.kind, Shape::Kind::roundedRect);
    EXPECT_EQ(lit.light->shape.rect, lit.rect.insetBy(3));
    EXPECT_EQ(lit.light->fill, DrawColor::accent(0.85));
    EXPECT_EQ(lit.outline.shape.kind, Shape::Kind::polygon);
    view.isDimmed = true;
    view.onColor = on;
    EXPECT_EQ(view.pad(64, 64).light->fill, on.times(0.4));
    view.isDimmed = false;
    view.isBlinkDark = true;
    EXPECT_FALSE(view.pad(64, 64).light.has_value());

    view.isBlinkDark = false;
    view.padShape = "square";
    view.padHasRim = true;
    view.switchColor = live;
    view.offColor = off;
    const auto rim = view.pad(64, 64);
    const double width = std::max(0.11 * 54, 2.0);
    ASSERT_TRUE(rim.rim.has_value());
    EXPECT_FALSE(rim.light.has_value());
    EXPECT_EQ(rim.rim->stroke, live.times(0.95));
    EXPECT_EQ(rim.rim->glow, (Glow{live, 5}));
    EXPECT_DOUBLE_EQ(rim.rim->lineWidth, width);
    EXPECT_EQ(rim.rim->shape.rect, rim.rect.insetBy(width / 2 + 1));

    view.switchLED = false;
    EXPECT_EQ(view.pad(64, 64).rim->stroke, off.times(0.4));
    view.offColor.reset();
    EXPECT_EQ(view.pad(64, 64).rim->stroke, on.times(0.4));
    view.isDimmed = true;
    EXPECT_FALSE(view.pad(64, 64).rim.has_value());
    view.isDimmed = false;
    view.switchLED.reset();
    EXPECT_FALSE(view.pad(64, 64).rim.has_value());
}

}  // namespace
}  // namespace veldrin::led_ring_view_tests
