#include "Veldrin/UI/Displays/KnobHUDController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QScreen>

#include "Support/EngineFixture.h"
#include "Veldrin/UI/Displays/KnobHUDPanel.h"
#include "Veldrin/UI/Models/Displays/HUDPlacement.h"
#include "VeldrinCore/Engine/EngineActivity.h"

namespace veldrin::test::knob_hud_controller_tests {
namespace {

struct KnobHUDControllerTests : ::testing::Test, EngineFixture {
    KnobHUDControllerTests() {
        AppConfig config;
        config.mappings[3].kind = TargetKind::systemVolume;
        config.mappings[3].name = "Speakers";
        make(config);
        hud = std::make_unique<KnobHUDController>(
            *engine, defaults, scheduler,
            [this](const std::optional<std::string>& title) { titles.push_back(title); });
    }
    void press(bool on) {
        engine->activityReporter().reportActivity(3, KnobActivity::Kind::push, on);
    }
    std::vector<std::optional<std::string>> titles;
    std::unique_ptr<KnobHUDController> hud;
};

TEST_F(KnobHUDControllerTests, ThePanelFloatsWithoutFocusOrClicksAtEachPlaceOfThePointersScreen) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    QCursor::setPos(screen->geometry().center());
    const QRect area = screen->availableGeometry();
    for (const HUDPosition position : allCases<HUDPosition>()) {
        defaults.setString("hud.position", std::string(rawValue(position)));
        press(true);
        KnobHUDPanel* panel = hud->panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisible());
        const auto frame =
            HUDPlacement::frame({area.x(), area.y(), area.width(), area.height()}, position);
        EXPECT_EQ(panel->geometry(), QRect(frame.x, frame.y, 280, 64)) << rawValue(position);
    }
    const Qt::WindowFlags flags = hud->panel()->windowFlags();
    for (const Qt::WindowType flag :
         {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus,
          Qt::WindowTransparentForInput}) {
        EXPECT_TRUE(flags.testFlag(flag)) << flag;
    }
    EXPECT_TRUE(hud->panel()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(titles.empty());

    scheduler.advance(1.5);
    EXPECT_TRUE(hud->panel()->isVisible()) << "fading";
    scheduler.advance(0.2);
    EXPECT_FALSE(hud->panel()->isVisible());
}

TEST_F(KnobHUDControllerTests, TheTrayStyleShowsTheChangeAsATitleForAWhile) {
    defaults.setString("hud.style", "menuBar");
    press(false);
    scheduler.advance(1.5);
    EXPECT_EQ(titles, (std::vector<std::optional<std::string>>{"Speakers: Off", std::nullopt}));
    EXPECT_EQ(hud->panel(), nullptr);
}

TEST_F(KnobHUDControllerTests, AMutedVolumeShowsItsSymbolMuted) {
    scheduler.advance(1.0);  // past the targets' start
    press(true);
    ASSERT_NE(hud->panel(), nullptr);
    const QImage plain = hud->panel()->icon().pixmap(QSize(28, 28), 1.0).toImage();
    EXPECT_FALSE(plain.isNull());
    targets.last<RecordingTarget>(3)->fireIndicator(true);
    press(true);
    EXPECT_TRUE(hud->panel()->message().isMuted);
    const QImage muted = hud->panel()->icon().pixmap(QSize(28, 28), 1.0).toImage();
    EXPECT_FALSE(muted.isNull());
    EXPECT_NE(muted, plain);
}

// For a person to look at; never compared.
TEST_F(KnobHUDControllerTests, Picture) {
    scheduler.advance(1.0);
    targets.last<RecordingTarget>(3)->fireIndicator(true);
    press(true);
    engine->activityReporter().reportActivity(3, KnobActivity::Kind::turn, {},
                                              "Move up to take over");
    QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
    const QImage image = hud->panel()->grab().toImage();
    EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(280, 64));
    image.save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/knob-hud.png"));
}

}  // namespace
}  // namespace veldrin::test::knob_hud_controller_tests
