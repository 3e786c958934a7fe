#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Veldrin/UI/Models/Common/KnobCapView.h"
#include "Veldrin/UI/Models/Common/KnobScreen.h"
#include "Veldrin/UI/Models/Common/KnobScreenView.h"
#include "Veldrin/UI/Models/Common/LEDRingView.h"
#include "Veldrin/UI/Models/Dashboard/FaceFaderView.h"
#include "Veldrin/UI/Models/Dashboard/FaceOutline.h"

namespace veldrin::face_drawing_tests {
namespace {

TEST(FaceOutline, FadersArePillsPadsTheirShapeAndKnobsEllipses) {
    const Rect tall{0, 0, 40, 200};
    FaceOutline fader{"square", true, true};
    EXPECT_EQ(fader.path(tall), Shape::roundedRect(tall, 13));  // never more than 13
    EXPECT_EQ(fader.path({0, 0, 10, 200}).corner, 5);

    FaceOutline triangle{"triangle", true, false};
    EXPECT_EQ(triangle.path({0, 0, 20, 20}).points,
              (std::vector<Point>{{0, 0}, {20, 10}, {0, 20}}));
    FaceOutline round{"round", true, false};
    EXPECT_EQ(round.path({0, 0, 30, 20}).corner, 10);
    FaceOutline square{"square", true, false};
    EXPECT_EQ(square.path({0, 0, 30, 20}).corner, 4);

    FaceOutline knob{"square", false, false};
    EXPECT_EQ(knob.path({2, 3, 30, 20}), Shape::ellipse({2, 3, 30, 20}));
}

TEST(FaceFaderView, SegmentsBetweenTwoAndSixtyFourDrawLightsAnythingElseASlot) {
    struct Case {
        std::optional<int> segments;
        std::optional<int> drawn;
    };
    // A description asking for a billion segments would hang drawing: it gets a slot.
    for (const Case& c : {Case{std::nullopt, std::nullopt}, Case{0, std::nullopt},
                          Case{1, std::nullopt}, Case{2, 2}, Case{64, 64}, Case{65, std::nullopt},
                          Case{1'000'000'000, std::nullopt}, Case{-3, std::nullopt}}) {
        FaceFaderView view;
        view.segments = c.segments;
        EXPECT_EQ(view.segmentCount(), c.drawn) << c.segments.value_or(-1000);
    }
}

TEST(FaceFaderView, SegmentsLightFromTheBottomOrTheLeftRounded) {
    struct Case {
        const char* name;
        double level;
        bool horizontal;
        std::vector<bool> lit;  // in stack order: top to bottom, left to right
    };
    const std::vector<Case> cases{
        {"half of five rounds up", 0.5, false, {false, false, true, true, true}},
        {"just under half", 0.49, false, {false, false, false, true, true}},
        {"horizontal from the left", 0.5, true, {true, true, true, false, false}},
        {"above one lights all", 1.7, false, {true, true, true, true, true}},
        {"negative lights none", -0.4, true, {false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        FaceFaderView view;
        view.level = c.level;
        view.isHorizontal = c.horizontal;
        EXPECT_EQ(view.lights(5, 20, 100).isLit, c.lit) << c.name;
    }

    FaceFaderView view;
    view.level = 1;
    view.color = DrawColor::twister(64);
    const auto lights = view.lights(3, 20, 100);
    // Three shares of (100 − 2 × 6) stacked with 6 between.
    EXPECT_NEAR(lights.segments[1].shape.rect.y, 88.0 / 3 + 6, 1e-9);
    EXPECT_NEAR(lights.segments[1].shape.rect.height, 88.0 / 3, 1e-9);
    EXPECT_EQ(lights.segments[0].fill, view.color.times(0.85));
    EXPECT_EQ(lights.segments[0].glow, (Glow{view.color.times(0.6), 3}));
    view.isDimmed = true;
    const auto dimmed = view.lights(3, 20, 100);
    EXPECT_EQ(dimmed.segments[0].fill, view.color.times(0.35));
    EXPECT_FALSE(dimmed.segments[0].glow.has_value());
    view.level.reset();
    EXPECT_EQ(view.lights(3, 20, 100).segments[2].fill, DrawColor::primary(0.09));
}

TEST(FaceFaderView, ASlotsFillIsNeverShorterThanItsThicknessUpToTwenty) {
    FaceFaderView view;
    view.color = DrawColor::twister(43);
    view.level = 0;
    const auto empty = view.slot(12, 100);
    EXPECT_EQ(empty.level.fill->opacity, 0);
    EXPECT_EQ(empty.track.fill, DrawColor::primary(0.09));
    EXPECT_EQ(empty.border.stroke, DrawColor::primary(LEDRingView::kOutlineOpacity));
    EXPECT_EQ(empty.track.shape.corner, 6);

    view.level = 0.01;
    const auto small = view.slot(12, 100);
    EXPECT_EQ(small.level.shape.rect, (Rect{0, 88, 12, 12}));
    EXPECT_EQ(small.level.fill, view.color.times(0.85));
    EXPECT_EQ(view.slot(40, 200).level.shape.rect.height, 20);

    view.level = 0.5;
    view.isHorizontal = true;
    view.isDimmed = true;
    const auto horizontal = view.slot(200, 30);
    EXPECT_EQ(horizontal.level.shape.rect, (Rect{0, 0, 100, 30}));
    EXPECT_EQ(horizontal.level.fill, view.color.times(0.35));
    EXPECT_EQ(horizontal.track.shape.corner, 10);  // at most 10
    view.level = 3;
    EXPECT_EQ(view.slot(200, 30).level.shape.rect.width, 200);
}

TEST(KnobCapView, ThePointerTurnsFromLowerLeftOverTheTopAndTheGlowFadesSlowly) {
    KnobCapView cap;
    EXPECT_FALSE(cap.drawing().pointer.has_value());
    EXPECT_EQ(cap.drawing().glowRing.stroke->opacity, 0);

    cap.value = 0.5;
    cap.glows = true;
    cap.color = DrawColor::twister(84);
    const auto drawn = cap.drawing();
    ASSERT_TRUE(drawn.pointer.has_value());
    EXPECT_EQ(drawn.pointer->shape.rotationDegrees, 0);  // straight up
    EXPECT_EQ(drawn.pointer->shape.rect, (Rect{14.75, 2, 2.5, 10}));
    EXPECT_EQ(drawn.pointer->shape.pivot, (Point{16, 16}));
    EXPECT_EQ(drawn.glowRing.stroke, cap.color.times(0.9));
    EXPECT_EQ(drawn.glowRing.glow, (Glow{cap.color.times(0.8), 5}));
    EXPECT_EQ(drawn.cap.shape.rect, (Rect{0, 0, 32, 32}));

    EXPECT_EQ(KnobCapView::pointerDegrees(0), -135);
    EXPECT_EQ(KnobCapView::pointerDegrees(1), 135);
    EXPECT_EQ(KnobCapView::glowAnimationSeconds(true), 0.05);
    EXPECT_EQ(KnobCapView::glowAnimationSeconds(false), 0.5);
}

TEST(KnobScreenView, TheValueTextFallsBackToAPercentageThenToNothing) {
    KnobScreenView view;
    view.value = 0.5;
    EXPECT_EQ(view.valueText(), "50%");
    view.text = "-12.0 dB";
    EXPECT_EQ(view.valueText(), "-12.0 dB");
    view.text.reset();
    view.value.reset();
    EXPECT_EQ(view.valueText(), "");
    const auto drawn = view.drawing(100, 120);
    EXPECT_EQ(drawn.valueBar.fill.fill->opacity, 0);  // the track alone
    EXPECT_FALSE(drawn.meterBar.has_value());
}

TEST(KnobScreenView, BarsFontsAndColours) {
    KnobScreenView view;
    view.name = "Vocals";
    view.value = 0.25;
    view.color = DrawColor::twister(43);
    view.isOn = false;
    view.meter = 0.7;
    const auto drawn = view.drawing(100, 120);
    EXPECT_EQ(drawn.name.size, 10.5);
    EXPECT_EQ(drawn.name.maxLines, 2);
    EXPECT_EQ(drawn.name.color, DrawColor::gray(0.92));
    EXPECT_EQ(drawn.value.size, 9.5);
    EXPECT_EQ(drawn.value.color, DrawColor::sRGB(0.62, 0.71, 0.79));
    EXPECT_EQ(drawn.valueBar.track.shape.rect, (Rect{6, 120 - 6 - 4 - 3 - 3, 88, 3}));
    EXPECT_EQ(drawn.valueBar.fill.shape.rect.width, 22);
    EXPECT_EQ(drawn.valueBar.fill.fill, view.color.times(0.55));  // an off control
    ASSERT_TRUE(drawn.meterBar.has_value());
    EXPECT_EQ(drawn.meterBar->track.shape.rect, (Rect{6, 110, 88, 4}));
    EXPECT_EQ(drawn.meterBar->track.fill, DrawColor::white(0.07));
    EXPECT_EQ(drawn.background.fill, DrawColor::sRGB(0.03, 0.04, 0.055));
    EXPECT_EQ(drawn.border.stroke, DrawColor::sRGB(0.12, 0.14, 0.17));

    view.meter = -0.5;
    EXPECT_EQ(view.drawing(100, 120).meterBar->fill.shape.rect.width, 0);
}

TEST(KnobScreenView, MetersTurnFromGreenThroughYellowToRed) {
    struct Case {
        double meter;
        double hue;
    };
    for (const Case& c :
         {Case{0, 120}, Case{0.55, 120}, Case{0.775, 60}, Case{1.0, 0}, Case{1.4, 0}}) {
        EXPECT_NEAR(KnobScreenView::meterHueDegrees(c.meter), c.hue, 1e-9) << c.meter;
    }
    const auto green = KnobScreenView::meterColor(0.3).rgb;
    EXPECT_NEAR(green.red, 0.85 * 0.15, 1e-9);
    EXPECT_NEAR(green.green, 0.85, 1e-9);
    EXPECT_NEAR(green.blue, 0.85 * 0.15, 1e-9);
}

TEST(KnobScreen, ScreensAreEqualWhenTextAndMeterAre) {
    EXPECT_EQ((KnobScreen{}), (KnobScreen{}));
    EXPECT_EQ((KnobScreen{"A", 0.5}), (KnobScreen{"A", 0.5}));
    EXPECT_NE((KnobScreen{"A", std::nullopt}), (KnobScreen{"A", 0.5}));
    EXPECT_NE((KnobScreen{"A", 0.5}), (KnobScreen{"B", 0.5}));
}

}  // namespace
}  // namespace veldrin::face_drawing_tests
