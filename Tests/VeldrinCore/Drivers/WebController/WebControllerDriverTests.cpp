#include <gtest/gtest.h>

#include "VeldrinCore/Drivers/WebController/WebControllerDriver.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin::web_controller_driver_tests {
namespace {

TEST(WebControllerDriver, ItsLayoutIsEightFadersAndEightPadsInFourBanks) {
    const WebControllerDriver driver;
    const ControllerLayout& layout = driver.layout();
    EXPECT_EQ(layout.deviceName, "Web Controller");
    EXPECT_EQ(layout.shortName, "Web Controller");
    EXPECT_EQ(layout.bankCount, 4);
    EXPECT_EQ(layout.controlsPerBank, 16);
    EXPECT_EQ(layout.columns, 8);
    EXPECT_EQ(layout.configKey, "VeldrinCore.config.webController.v1");
    EXPECT_EQ(layout.instance, 1);
    EXPECT_TRUE(layout.isWebController());
    EXPECT_EQ(layout.presses, PressProfile::standard());
    EXPECT_FALSE(layout.hasSecondDisplay);
    EXPECT_FALSE(layout.lightable || layout.positions || layout.bankNames || layout.face);

    EXPECT_EQ(layout.kind(0), ControlKind::litFader);
    EXPECT_EQ(layout.kind(8), ControlKind::pad);
    EXPECT_EQ(layout.controlName(0), "Fader 1");
    EXPECT_EQ(layout.controlName(15), "Pad 8");
    EXPECT_FALSE(layout.canPress(0));
    EXPECT_TRUE(layout.canPress(8));
    // The same in a later bank.
    EXPECT_EQ(layout.controlName(16 + 8), "Pad 1");
}

TEST(WebControllerDriver, ItHasNoPortAndIgnoresFeedback) {
    WebControllerDriver driver;
    EXPECT_FALSE(driver.portMatches());
    EXPECT_EQ(driver.numbered(2), nullptr);
    const auto mapping = EncoderMapping::factoryDefault(3);
    driver.start();
    driver.ring(mapping, 64, true);
    driver.switchLED(mapping, 127);
    driver.dimSwitchLED(mapping);
    driver.selectBank(2);
    driver.meterLevel(mapping, 100);
    driver.stop();
    EXPECT_FALSE(driver.showsMeters() || driver.usesHardwareShift() || driver.isPaired());
    EXPECT_EQ(driver.hardware(), nullptr);
    EXPECT_EQ(driver.pairingName(), std::nullopt);
}

}  // namespace
}  // namespace veldrin::web_controller_driver_tests
