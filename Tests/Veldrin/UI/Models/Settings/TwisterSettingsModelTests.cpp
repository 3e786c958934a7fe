#include "Veldrin/UI/Models/Settings/TwisterSettingsModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"

namespace veldrin::test::twister_settings_model_tests {
namespace {

using Channel = TwisterSettingsModel::Channel;

class TwisterSettingsModelTests : public ::testing::Test, protected EngineFixture {
  protected:
    void plugIn(std::optional<std::string> output = "Twister Out") {
        driver->send(ControllerEvent::ConnectionChanged{
            MIDIConnectionState::connected("Twister In", std::move(output))});
    }
    void unplug() {
        driver->send(ControllerEvent::ConnectionChanged{MIDIConnectionState::disconnected()});
    }
    // The Twister's settings arrive, read 100 s after 2001 began, `missing` knobs silent.
    void settingsArrive(int missing = 0) {
        TwisterSettings settings;
        settings.global.indicatorBrightness = 90;
        settings.global.rgbBrightness = 64;
        settings.readAt = 100;
        driver->send(ControllerEvent::SettingsReadStarted{});
        driver->send(ControllerEvent::SettingsRead{
            std::make_shared<const TwisterSettings>(settings), missing});
    }

    TwisterSettingsModel::Shown shown() const { return model.shown(); }

    ControlEngine& twister = make();
    int rescans = 0;
    TwisterSettingsModel model{
        {twister, [this] { ++rescans; },
         [](double date) { return "t" + std::to_string(static_cast<long long>(date)); }}};
};

TEST_F(TwisterSettingsModelTests, TheStatusAndTheReadTextFollowTheConnectionAndTheReading) {
    auto s = shown();
    EXPECT_EQ(s.status, (SettingsStatus{StatusDot::off, "Not found"}));
    EXPECT_EQ(s.statusDetail, "No Midi Fighter Twister found. Check the USB cable, then Rescan.");
    EXPECT_EQ(s.readText, "Not connected");
    EXPECT_FALSE(s.canReadAgain);
    EXPECT_FALSE(s.isRead);

    plugIn(std::nullopt);
    s = shown();
    EXPECT_EQ(s.status, (SettingsStatus{StatusDot::green, "Connected"}));
    EXPECT_EQ(s.statusDetail, "In: Twister In\nOut: \u2014");
    EXPECT_EQ(s.readText, "Not read yet");
    EXPECT_TRUE(s.canReadAgain);

    driver->send(ControllerEvent::SettingsReadStarted{});
    EXPECT_EQ(shown().readText, "Reading\u2026");
    EXPECT_FALSE(shown().canReadAgain);
    driver->send(ControllerEvent::SettingsReadFailed{"The Twister didn't answer."});
    EXPECT_EQ(shown().readText, "The Twister didn't answer.");
    EXPECT_TRUE(shown().canReadAgain) << "a failed read can be tried again";

    settingsArrive(3);
    EXPECT_EQ(shown().readText, "3 knobs didn't answer.");
    EXPECT_TRUE(shown().isRead) << "settings with silent knobs are kept all the same";
    settingsArrive();
    EXPECT_EQ(shown().readText, "Read at t978307300");

    unplug();
    s = shown();
    EXPECT_EQ(s.status.text, "Not found");
    EXPECT_EQ(s.readText, "Read at t978307300");
    EXPECT_FALSE(s.canReadAgain);
    EXPECT_TRUE(s.isRead) << "the settings read stay while it is unplugged";
}

TEST_F(TwisterSettingsModelTests, ReadSettingsShowTheChannelsAndBrightnessAsRead) {
    engine->modifyConfig([](AppConfig& config) { config.systemChannel = 9; });
    settingsArrive();
    EXPECT_EQ(shown().readRows, (std::vector<std::pair<std::string, std::string>>{
                                    {"Encoders", "Channel 1"},
                                    {"Push switches", "Channel 2"},
                                    {"Bank changes (system)", "Channel 9"},
                                    {"Twister's own shift", "Channel 5"},
                                    {"Indicator brightness", "90"},
                                    {"RGB brightness", "64"}}));
}

TEST_F(TwisterSettingsModelTests, ProblemsNameTheirKnobWithItsName) {
    engine->modifyConfig([](AppConfig& config) {
        EncoderMapping mapping = config.mapping(21);
        mapping.name = "Delay";
        config.setMapping(mapping);
    });
    driver->problemsValue = {
        {21, "Its switch sends no MIDI."}, {std::nullopt, "Global."}, {64 + 3, "Another."}};
    EXPECT_TRUE(shown().problems.empty()) << "no settings, no problems";
    settingsArrive();
    EXPECT_EQ(shown().problems, (std::vector<TwisterSettingsModel::Problem>{
                                    {"Bank 2 \u00B7 Knob 6 (Delay)", "Its switch sends no MIDI."},
                                    {std::nullopt, "Global."},
                                    {"Bank 1 \u00B7 Knob 20", "Another."}}));
}

TEST_F(TwisterSettingsModelTests, RestoreFactoryWritesTheFourChannelsAsOneUndoStep) {
    EXPECT_EQ(shown().channels, (std::array<std::int64_t, 4>{1, 2, 4, 5}));
    EXPECT_FALSE(shown().canRestoreFactory);
    for (const Channel channel : TwisterSettingsModel::kChannels) {
        model.setChannel(channel, 16);
        EXPECT_TRUE(shown().canRestoreFactory) << TwisterSettingsModel::title(channel);
        model.restoreFactory();
        EXPECT_FALSE(shown().canRestoreFactory);
        scheduler.advance(2);
    }
    model.setChannel(Channel::encoders, 7);
    model.setChannel(Channel::hardwareShift, 12);
    scheduler.advance(2);
    model.restoreFactory();
    EXPECT_EQ(shown().channels, (std::array<std::int64_t, 4>{1, 2, 4, 5}));
    engine->undo();
    EXPECT_EQ(shown().channels, (std::array<std::int64_t, 4>{7, 2, 4, 12}));
}

TEST_F(TwisterSettingsModelTests, TheManualRowsWriteTheConfiguration) {
    model.setChannel(Channel::pushSwitches, 3);
    model.setChannel(Channel::system, 17);
    model.setChannel(Channel::system, 0);
    model.setIndicatorBrightness(40);
    model.setSyncBank(false);
    const AppConfig& config = engine->config();
    EXPECT_EQ(config.pushChannel, 3);
    EXPECT_EQ(config.systemChannel, 4) << "channels are 1 to 16";
    EXPECT_EQ(config.indicatorBrightness, 40);
    EXPECT_FALSE(config.syncBankToTwister);
    EXPECT_EQ(shown().indicatorBrightness, 40);
    EXPECT_FALSE(shown().syncBank);
    EXPECT_EQ(TwisterSettingsModel::channelTitle(1), "Channel 1");
    EXPECT_EQ(TwisterSettingsModel::channelTitle(16), "Channel 16");
}

TEST_F(TwisterSettingsModelTests, RescanAndReadAgainReachTheMidiEngineAndTheDriver) {
    model.rescan();
    EXPECT_EQ(rescans, 1);
    driver->clearCalls();
    model.readAgain();
    EXPECT_TRUE(driver->calls().empty()) << "nothing to read while unplugged";
    plugIn();
    driver->clearCalls();
    model.readAgain();
    EXPECT_EQ(driver->calls(), std::vector<std::string>{"readSettings"});
    EXPECT_EQ(TwisterSettingsModel::lastMessageText(std::nullopt), "\u2014");
    EXPECT_EQ(TwisterSettingsModel::lastMessageText("Ch 1 · CC 7 · 64"), "Ch 1 · CC 7 · 64");
}

}  // namespace
}  // namespace veldrin::test::twister_settings_model_tests
