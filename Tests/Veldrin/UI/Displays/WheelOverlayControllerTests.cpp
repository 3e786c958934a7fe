#include "Veldrin/UI/Displays/WheelOverlayController.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "Support/EngineFixture.h"
#include "Veldrin/UI/Displays/WheelOverlayWindow.h"
#include "Veldrin/UI/Displays/WheelPainter.h"

namespace veldrin::test::wheel_overlay_controller_tests {
namespace {

struct WheelOverlayControllerTests : ::testing::Test, EngineFixture {
    WheelOverlayControllerTests() {
        AppConfig config;
        EncoderMapping& wheel = config.mappings[5];
        wheel.kind = TargetKind::wheel;
        wheel.wheelSource = WheelSource::custom;
        wheel.wheelItems = {GestureAction::setLevel(0.1), GestureAction::setLevel(0.2)};
        make(config);
        scheduler.advance(1.0);
        overlay = std::make_unique<WheelOverlayController>(*engine, defaults, scheduler, scheduler);
    }
    void step(double delta) { driver->send(ControllerEvent::Stepped{5, delta}); }
    std::unique_ptr<WheelOverlayController> overlay;
};

TEST_F(WheelOverlayControllerTests, TheWheelFloatsCentredOnThePointersScreenUntilItCloses) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    QCursor::setPos(screen->geometry().center());
    EXPECT_EQ(overlay->window(), nullptr);
    step(1);
    WheelOverlayWindow* window = overlay->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(320, 320));
    EXPECT_EQ(window->geometry().center(), screen->availableGeometry().center());
    for (const Qt::WindowType flag :
         {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus,
          Qt::WindowTransparentForInput}) {
        EXPECT_TRUE(window->windowFlags().testFlag(flag)) << flag;
    }

    defaults.setString("wheelTheme", "daylight");
    EXPECT_EQ(window->drawing().palette, WheelThemes::palette(WheelTheme::daylight));

    scheduler.advance(10);  // the idle wheel closes
    EXPECT_FALSE(engine->wheel().get());
    EXPECT_FALSE(window->isVisible());
}

// The five themes on an app ring and a list, for a person to look at; never compared.
TEST(WheelOverlayPictures, EveryTheme) {
    WheelState list;
    for (const char* title :
         {"Studio", "Podcast", "Stream", "Mixdown", "Lights Off", "Late Night", "Rehearsal"}) {
        WheelState::Item item;
        item.title = title;
        list.items.push_back(item);
    }
    list.items[3].isCurrent = true;
    list.selected = 1;
    list.choosesAt = 10.7;
    list.chooseDelay = 1.4;
    QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
    QImage sheet(5 * 330, 330, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(120, 120, 120));
    QPainter painter(&sheet);
    for (const WheelTheme theme : allCases<WheelTheme>()) {
        WheelOverlayWindow window;
        window.present(WheelDrawing::of(list, theme, 10.0));
        const QImage image = window.grab().toImage();
        EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(320, 320));
        image.save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/wheel-") +
                   QString::fromUtf8(rawValue(theme).data()) + ".png");
        painter.drawImage(QPoint(static_cast<int>(theme) * 330 + 5, 5), image);
    }
    painter.end();
    sheet.save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/wheel-themes.png"));
}

}  // namespace
}  // namespace veldrin::test::wheel_overlay_controller_tests
