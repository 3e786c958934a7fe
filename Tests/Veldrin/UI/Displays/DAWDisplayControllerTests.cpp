#include "Veldrin/UI/Displays/DAWDisplayController.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include "Support/DeviceManagerFixture.h"
#include "Support/FakeMidiSystem.h"
#include "Veldrin/UI/Displays/DAWDisplayWindow.h"
#include "VeldrinCore/Engine/EngineActivity.h"
#include "VeldrinCore/Targets/Mackie/MackieControl.h"
#include "VeldrinCore/Targets/Mackie/MackieSurface.h"

namespace veldrin::test::daw_display_controller_tests {
namespace {

TEST(DAWDisplayController, TheWindowFloatsAtTheBottomOfTheScreenWhileLogicIsDriven) {
    DeviceManagerFixture devices;
    devices.make();
    FakeMidiSystem mackieMidi;
    MackieControl mackie{{mackieMidi, devices.scheduler, devices.defaults}};
    mackie.setExtenderCount(1);
    for (int unit = 0; unit < 2; ++unit) {
        const std::string text = unit == 0
                                     ? "  Vox    Gtr    Bass   Keys   Drums  FX     Pad    Mstr"
                                     : "  Aux 1  Aux 2  Perc   Choir  Brass  Str    Synth  Bus";
        Bytes body{0x00, 0x00, 0x66, static_cast<std::uint8_t>(unit == 0 ? 0x14 : 0x15), 0x12, 0};
        body.insert(body.end(), text.begin(), text.end());
        mackie.surface(unit).receivedSysEx(body);
    }
    ControlEngine& twister = devices.engine("Twister");
    twister.modifyConfig([](AppConfig& config) { config.mappings[3].kind = TargetKind::daw; });
    DAWDisplayController controller(*devices.manager, mackie, devices.scheduler);
    EXPECT_EQ(controller.window(), nullptr);

    twister.activityReporter().reportActivity(3, KnobActivity::Kind::turn);
    DAWDisplayWindow* window = controller.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->lines().size(), 2u);
    for (const Qt::WindowType flag :
         {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus,
          Qt::WindowTransparentForInput}) {
        EXPECT_TRUE(window->windowFlags().testFlag(flag)) << flag;
    }
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window->geometry().bottom() + 1, area.bottom() + 1 - DAWDisplayWindow::kMargin);

    // For a person to look at; never compared.
    QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
    window->grab().save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/mackie-display.png"));

    devices.scheduler.advance(3.0);
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace veldrin::test::daw_display_controller_tests
