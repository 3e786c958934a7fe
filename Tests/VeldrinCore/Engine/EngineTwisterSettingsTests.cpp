#include <gtest/gtest.h>

#include "Support/EngineFixture.h"
#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"

namespace veldrin::test::engine_twister_settings_tests {
namespace {

TwisterSettings::Knob knob(int encoderChannel, int switchChannel, TwisterSwitchAction action) {
    return TwisterSettings::Knob{
        false, 0, action, switchChannel, 7,     encoderChannel, 8, TwisterEncoderType(0),
        0,     0, 0,      std::nullopt,  false, std::nullopt};
}

TEST(EngineTwisterSettings, AdoptsNumbersAndTheChannelsAllKnobsAgreeOn) {
    EngineFixture f;
    auto& engine = f.make();
    const auto before = engine.config();
    TwisterSettings settings;
    settings.knobs.assign(64, knob(1, 2, TwisterSwitchAction::midi(PushMode::ccToggle)));
    settings.knobs[3] = knob(3, 2, TwisterSwitchAction::midi(PushMode::ccToggle));
    settings.global.systemChannel = 17;
    f.driver->send(
        ControllerEvent::SettingsRead{std::make_shared<const TwisterSettings>(settings), 0});
    const auto& config = engine.config();
    EXPECT_EQ(config.encoderChannel, before.encoderChannel);  // one knob disagrees
    EXPECT_EQ(config.pushChannel, 2);
    EXPECT_EQ(config.systemChannel, before.systemChannel);  // 17 is no channel
    EXPECT_EQ(config.mappings[5].encoderCC, 8);
    EXPECT_EQ(config.mappings[5].pushCC, 7);
    EXPECT_EQ(config.mappings[5].pushMode, PushMode::ccToggle);
    EXPECT_FALSE(engine.canUndo());
    f.scheduler.advance(0.5);  // the adopted configuration is saved

    const int writes = f.defaults.writeCount;
    f.driver->send(
        ControllerEvent::SettingsRead{std::make_shared<const TwisterSettings>(settings), 0});
    f.scheduler.advance(1.0);
    EXPECT_EQ(f.defaults.writeCount, writes + 1);  // only the stored copy, no configuration save
}

TEST(EngineTwisterSettings, ProblemsAreEmptyBeforeAnyReading) {
    EngineFixture f;
    auto& engine = f.make();
    f.driver->problemsValue = {TwisterProblem{}};
    EXPECT_TRUE(engine.twisterProblems().empty());
}

}  // namespace
}  // namespace veldrin::test::engine_twister_settings_tests
