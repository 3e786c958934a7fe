#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/RecordingDriver.h"
#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Drivers/ControllerDriverHost.h"
#include "VeldrinCore/Drivers/Twister/TwisterProblem.h"
#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin::controller_driver_tests {
namespace {

// Implements only what every driver must, recording it, and keeps every default.
class MinimalDriver : public ControllerDriver {
  public:
    std::vector<std::string> calls;

    const ControllerLayout& layout() const override { return ControllerLayout::twister(); }
    void start() override { calls.push_back("start"); }
    void ring(const EncoderMapping& mapping, std::uint8_t value, bool) override {
        calls.push_back("ring " + std::to_string(mapping.id) + " " + std::to_string(value));
    }
    void setRingBrightness(const EncoderMapping& mapping, RingBrightness brightness) override {
        calls.push_back("ringBrightness " + std::to_string(mapping.id) + " " +
                        std::string(rawValue(brightness)));
    }
    void switchLED(const EncoderMapping& mapping, std::uint8_t value) override {
        calls.push_back("switchLED " + std::to_string(mapping.id) + " " + std::to_string(value));
    }
    void dimSwitchLED(const EncoderMapping& mapping) override {
        calls.push_back("dimSwitchLED " + std::to_string(mapping.id));
    }
    void restoreSwitchBrightness(int slot) override {
        calls.push_back("restoreSwitchBrightness " + std::to_string(slot));
    }
    void selectBank(int bank) override { calls.push_back("selectBank " + std::to_string(bank)); }
};

// Records which case of each delivered event arrived, and the message texts.
class EventLog : public ControllerDriverHost {
  public:
    std::vector<std::size_t> cases;
    std::vector<std::string> messages;
    std::vector<ControllerButtonPress> presses;
    AppConfig configValue;

    const AppConfig& config() const override { return configValue; }
    void controllerDidSend(const ControllerEvent& event) override {
        cases.push_back(event.payload.index());
        if (const auto* message = event.as<ControllerEvent::Message>()) {
            messages.emplace_back(message->text);
        }
    }
    ControlDisplay controlDisplay(int slot) const override {
        return ControlDisplay{.mapping = EncoderMapping::factoryDefault(slot)};
    }
    bool handleShiftButton(const ControllerButtonPress& press) override {
        presses.push_back(press);
        return press.isOn;
    }
    std::optional<int> openWheelID() const override { return std::nullopt; }
};

TEST(ControllerDriver, DefaultsMakeOptionalCapabilitiesSafeAndSilent) {
    MinimalDriver driver;
    EXPECT_EQ(driver.host(), nullptr);
    EXPECT_FALSE(driver.portMatches().has_value());
    EXPECT_EQ(driver.numbered(2), nullptr);
    EXPECT_FALSE(driver.showsMeters());
    EXPECT_FALSE(driver.usesHardwareShift());
    EXPECT_FALSE(driver.pairingName().has_value());
    EXPECT_FALSE(driver.isPaired());
    EXPECT_EQ(driver.hardware(), nullptr);

    // No device settings: no problems, whatever settings are read.
    TwisterSettings settings;
    EXPECT_TRUE(driver.problems(settings).empty());
    settings.knobs.assign(TwisterSettings::knobCount, std::nullopt);
    settings.global.systemChannel = 16;
    EXPECT_TRUE(driver.problems(settings).empty());

    // The engine's feedback reaches the required requirements; the optional ones are dropped.
    const auto mapping = EncoderMapping::factoryDefault(5);
    ControllerDriver& asDriver = driver;
    asDriver.start();
    asDriver.ring(mapping, 64, true);
    asDriver.setRingBrightness(mapping, RingBrightness::dimmed);
    asDriver.resetRingBrightness(mapping);
    asDriver.switchLED(mapping, 127);
    asDriver.valueText(mapping, "-6 dB", true);
    asDriver.meter(5, 0.5, 0.25);
    asDriver.meterLevel(mapping, 64);
    asDriver.secondValue(5, SecondValue{64, "L 20"});
    asDriver.ringOnEncoderChannel(mapping, 64);
    asDriver.ringOnShiftChannel(mapping, 64);
    asDriver.controlsChanged();
    asDriver.readSettings();
    asDriver.setPaired(true);
    asDriver.selectBank(2);
    asDriver.stop();
    EXPECT_FALSE(driver.isPaired());
    EXPECT_EQ(driver.calls,
              (std::vector<std::string>{"start", "ring 5 64", "ringBrightness 5 dimmed",
                                        "switchLED 5 127", "selectBank 2"}));
}

TEST(ControllerDriver, EventsReachTheHostOnlyWhileItIsSet) {
    test::RecordingDriver driver;
    EXPECT_FALSE(driver.send(ControllerEvent::Turned{5, 64}));
    EXPECT_FALSE(driver.offerButton(ControllerButtonPress{.isOn = true}));

    EventLog host;
    driver.setHost(&host);
    std::string buffer = "CC 5 = 64";
    EXPECT_TRUE(driver.send(ControllerEvent::Message{buffer}));
    buffer = "overwritten";  // the receiver copied the text during the call
    EXPECT_TRUE(driver.send(ControllerEvent::Turned{5, 64}));
    EXPECT_TRUE(driver.send(ControllerEvent::DeviceShifted{{0, 1, 2}, true}));
    EXPECT_TRUE(driver.send(ControllerEvent::ToggleShift{}));
    EXPECT_TRUE(driver.send(ControllerEvent::SettingsReadStarted{}));
    EXPECT_TRUE(driver.offerButton(ControllerButtonPress{.channel = 4, .number = 8, .isOn = true}));
    EXPECT_FALSE(driver.offerButton(ControllerButtonPress{.channel = 4, .number = 8}));

    // Cases keep their declared positions: the payload cases first, then the two without.
    EXPECT_EQ(host.cases, (std::vector<std::size_t>{2, 3, 9, 15, 16}));
    EXPECT_EQ(host.messages, std::vector<std::string>{"CC 5 = 64"});
    ASSERT_EQ(host.presses.size(), 2u);
    EXPECT_EQ(host.presses[0].number, 8);

    driver.setHost(nullptr);
    EXPECT_FALSE(driver.send(ControllerEvent::Touched{5}));
    EXPECT_EQ(host.cases.size(), 5u);
}

TEST(ControllerDriver, SettingsReadSharesTheSettingsWithTheHost) {
    auto settings = std::make_shared<TwisterSettings>();
    settings->readAt = 42;
    const ControllerEvent event = ControllerEvent::SettingsRead{settings, 3};
    const auto* read = event.as<ControllerEvent::SettingsRead>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->settings.get(), settings.get());
    EXPECT_EQ(read->missing, 3);
    EXPECT_EQ(event.as<ControllerEvent::SettingsReadFailed>(), nullptr);
}

TEST(RecordingDriver, RecordsEveryCommandInOrder) {
    test::RecordingDriver driver;
    const auto main = EncoderMapping::factoryDefault(5);
    auto shifted = EncoderMapping::factoryDefault(5);
    shifted.id = 261;
    driver.start();
    driver.ring(main, 64, true);
    driver.ring(shifted, 10, false);
    driver.setRingBrightness(main, RingBrightness::dark);
    driver.valueText(main, "-6 dB", true);
    driver.valueText(shifted, std::nullopt, false);
    driver.meterLevel(main, std::nullopt);
    driver.secondValue(5, SecondValue{64, "L 20"});
    driver.secondValue(5, std::nullopt);
    driver.meter(5, 0.5, 0.25);
    EXPECT_EQ(driver.takeCalls(),
              (std::vector<std::string>{
                  "start", "ring 5 64 active", "ring 261 10 inactive", "ringBrightness 5 dark",
                  "valueText 5 -6 dB active", "valueText 261 - inactive", "meterLevel 5 -",
                  "secondValue 5 64 L 20", "secondValue 5 -", "meter 5 0.5 0.25"}));
    EXPECT_TRUE(driver.calls().empty());

    EXPECT_EQ(driver.numbered(3), nullptr);
    driver.hasFurtherUnits = true;
    const auto third = driver.numbered(3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->layout().shortName, "Twister 3");
    EXPECT_EQ(third->layout().configKey, "VeldrinCore.config.v1.3");
}

}  // namespace
}  // namespace veldrin::controller_driver_tests
