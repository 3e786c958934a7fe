#include "Veldrin/UI/Models/Displays/WheelOverlay.h"

#include <gtest/gtest.h>

#include "Support/EngineFixture.h"

namespace veldrin::test::wheel_overlay_tests {
namespace {

// Records each drawing asked for, and the closings.
struct RecordingPresenter : WheelOverlay::Presenter {
    void showWheel(const WheelDrawing& drawing) override { drawings.push_back(drawing); }
    void closeWheel() override { ++closings; }
    std::vector<WheelDrawing> drawings;
    int closings = 0;
};

// Slot 5 is a wheel of three levels that chooses after a pause.
struct WheelOverlayTests : ::testing::Test, EngineFixture {
    WheelOverlayTests() {
        AppConfig config;
        EncoderMapping& wheel = config.mappings[5];
        wheel.kind = TargetKind::wheel;
        wheel.wheelSource = WheelSource::custom;
        wheel.wheelItems = {GestureAction::setLevel(0.1), GestureAction::setLevel(0.2),
                            GestureAction::setLevel(0.3)};
        wheel.wheelChoosesOnPause = true;
        make(config);
        scheduler.advance(1.0);
        overlay = std::make_unique<WheelOverlay>(*engine, defaults, scheduler, scheduler, shown);
    }
    void step(double delta) { driver->send(ControllerEvent::Stepped{5, delta}); }
    const WheelDrawing& last() const { return shown.drawings.back(); }
    std::vector<bool> selection() const {
        std::vector<bool> result;
        for (const auto& spot : last().spots) result.push_back(spot.isSelected);
        return result;
    }

    RecordingPresenter shown;
    std::unique_ptr<WheelOverlay> overlay;
};

TEST_F(WheelOverlayTests, TheWheelOpensFollowsTheSelectionAndClosesWithTheEngines) {
    EXPECT_FALSE(overlay->isOpen());
    step(1);
    ASSERT_TRUE(overlay->isOpen());
    ASSERT_EQ(last().spots.size(), engine->wheel().get()->items.size());
    EXPECT_EQ(last().side, 320);
    step(6);
    const int selected = engine->wheel().get()->selected;
    EXPECT_EQ(selected, 1);
    std::vector<bool> expected(last().spots.size(), false);
    expected.at(static_cast<std::size_t>(selected)) = true;
    EXPECT_EQ(selection(), expected);
    EXPECT_EQ(last().centerTitle, last().spots[static_cast<std::size_t>(selected)].title);

    // The pause's arc grows with time, then the pause chooses and the wheel closes.
    const std::size_t before = shown.drawings.size();
    scheduler.advance(0.2);
    ASSERT_GT(shown.drawings.size(), before);
    ASSERT_TRUE(last().pause);
    EXPECT_GT(*last().pause, 0.0);
    scheduler.advance(5.0);
    EXPECT_FALSE(overlay->isOpen());
    EXPECT_EQ(shown.closings, 1);
    const std::size_t closed = shown.drawings.size();
    scheduler.advance(1.0);
    EXPECT_EQ(shown.drawings.size(), closed) << "no frames once closed";
}

TEST_F(WheelOverlayTests, AnEqualStateIsNotDrawnAgainButAThemeChangeIs) {
    step(1);
    const std::size_t drawn = shown.drawings.size();
    engine->wheels();  // nothing changes
    defaults.setString("window.faceZoom", "1.5");
    EXPECT_EQ(shown.drawings.size(), drawn);
    defaults.setString("wheelTheme", "neon");
    ASSERT_EQ(shown.drawings.size(), drawn + 1);
    EXPECT_EQ(last().palette, WheelThemes::palette(WheelTheme::neon));
    defaults.setString("wheelTheme", "Neon");
    EXPECT_EQ(last().palette, WheelThemes::palette(WheelTheme::fieldKit));
}

TEST(WheelDrawing, ItemsSitOnACircleFromTheTopClockwiseWithTheCurrentOneMarked) {
    WheelState state;
    state.items.resize(4);
    state.items[2].isCurrent = true;
    state.selected = 1;
    state.appName = "Safari";
    state.choosesAt = 10.5;
    state.chooseDelay = 1.0;
    const WheelDrawing drawing = WheelDrawing::of(state, WheelTheme::graphite, 10.0);
    const double r = drawing.ringRadius;
    ASSERT_EQ(drawing.spots.size(), 4u);
    EXPECT_NEAR(drawing.spots[0].x, 160, 1e-9);
    EXPECT_NEAR(drawing.spots[0].y, 160 - r, 1e-9);
    EXPECT_NEAR(drawing.spots[1].x, 160 + r, 1e-9);
    EXPECT_NEAR(drawing.spots[2].y, 160 + r, 1e-9);
    EXPECT_TRUE(drawing.spots[1].isSelected);
    EXPECT_TRUE(drawing.spots[2].isCurrent);
    EXPECT_EQ(drawing.centerTitle, "Safari");
    EXPECT_DOUBLE_EQ(*drawing.pause, 0.5);
}

}  // namespace
}  // namespace veldrin::test::wheel_overlay_tests
