#include <gtest/gtest.h>

#include <string>

#include "Support/EngineFixture.h"
#include "VeldrinCore/Drivers/Twister/TwisterColorWheel.h"
#include "VeldrinCore/Engine/EngineMigrations.h"

namespace veldrin::test::engine_migrations_tests {
namespace {

const std::string kFlag = EngineMigrations::kPushModeDefaultIsHoldKey;

AppConfig allToggle() {
    AppConfig config;
    for (auto& m : config.mappings) m.pushMode = PushMode::ccToggle;
    return config;
}

AppConfig loaded(EngineFixture& f, const ControllerLayout& layout = ControllerLayout::twister()) {
    return ConfigurationStorage(f.defaults, f.secrets).load(layout.configKey);
}

TEST(EngineMigrations, UnassignedTogglesBecomeHoldsOncePerUser) {
    EngineFixture f;
    f.store(allToggle());
    auto& engine = f.make();
    for (const auto& m : engine.config().mappings) EXPECT_EQ(m.pushMode, PushMode::ccHold);
    EXPECT_EQ(f.defaults.boolValue(kFlag), true);
    EXPECT_EQ(loaded(f), engine.config());
    EXPECT_FALSE(engine.canUndo());

    // With the flag set, a configuration with toggles again is left alone.
    f.store(allToggle());
    const int writes = f.defaults.writeCount;
    auto& again = f.make();
    EXPECT_EQ(again.config().mapping(0).pushMode, PushMode::ccToggle);
    EXPECT_EQ(f.defaults.writeCount, writes);
}

TEST(EngineMigrations, AssignedLockedAndOtherPushModesKeepTheirPushMode) {
    EngineFixture f;
    AppConfig config;
    config.mappings[1].kind = TargetKind::obs;
    config.mappings[1].pushMode = PushMode::ccToggle;
    config.mappings[2].lock();
    config.mappings[2].pushMode = PushMode::ccToggle;
    config.mappings[3].pushMode = PushMode::noteToggle;
    config.mappings[4].pushMode = PushMode::ccToggle;
    f.store(config);
    auto& engine = f.make();
    EXPECT_EQ(engine.config().mapping(1).pushMode, PushMode::ccToggle);
    EXPECT_EQ(engine.config().mapping(2).pushMode, PushMode::ccToggle);
    EXPECT_EQ(engine.config().mapping(3).pushMode, PushMode::noteToggle);
    EXPECT_EQ(engine.config().mapping(4).pushMode, PushMode::ccHold);
}

TEST(EngineMigrations, OnlyTheFirstEngineMigratesPushModes) {
    EngineFixture first;
    first.store(allToggle());
    const ControllerLayout second = ControllerLayout::twister().numbered(2);
    first.store(allToggle(), second.configKey);
    first.make();
    EXPECT_EQ(first.engine->config().mapping(0).pushMode, PushMode::ccHold);

    // A second controller in the same defaults: the flag is already set.
    first.engine.reset();
    auto& other = first.make(true, second);
    EXPECT_EQ(other.config().mapping(0).pushMode, PushMode::ccToggle);
    EXPECT_EQ(loaded(first, second).mapping(0).pushMode, PushMode::ccToggle);
}

TEST(EngineMigrations, NoEngineWithoutHardwareMigrates) {
    EngineFixture f;
    AppConfig config = allToggle();
    config.mappings[6].kind = TargetKind::uaConsole;
    config.mappings[6].uaAltTurn = "inputs/0/preamps/0/GainTapered";
    f.store(config);
    auto& engine = f.make(false);
    EXPECT_EQ(engine.config().mapping(0).pushMode, PushMode::ccToggle);
    EXPECT_EQ(engine.config().mapping(6).uaAltTurn, "inputs/0/preamps/0/GainTapered");
    EXPECT_FALSE(f.defaults.contains(kFlag));
}

// Slot 6 is a console channel's gain with a second control.
AppConfig withSecondControl(const std::string& second) {
    AppConfig config;
    auto& m = config.mappings[6];
    m.kind = TargetKind::uaConsole;
    m.parameter = "inputs/0";
    m.uaTurn = "inputs/0/Gain";
    m.uaPush = "inputs/0/Mute";
    m.uaAltTurn = second;
    m.name = "Vocal";
    m.icon = "mic";
    m.indicator = IndicatorMode::inverted;
    m.pushTurn = PushTurnAction::fine;
    m.longPress = GestureAction::resetToDefault();
    m.doublePress = GestureAction::toggleShift();
    return config;
}

TEST(EngineMigrations, ASecondControlMovesToAFreeShiftLayer) {
    const struct {
        std::string second;
        std::string push;
    } cases[] = {
        {"inputs/0/preamps/0/GainTapered", "inputs/0/preamps/0/Bypass"},
        {"inputs/0/Pan", "inputs/0/Mute"},
        {"inputs/0/GainTapered/Send", "inputs/0/Mute"},  // only a path ending in the gain
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        EngineFixture f;
        f.defaults.setBool(kFlag, true);
        const AppConfig stored = withSecondControl(c.second);
        f.store(stored);
        auto& engine = f.make();

        const EncoderMapping main = engine.config().mapping(6);
        const EncoderMapping shift = engine.config().mapping(6 + 256);
        EXPECT_EQ(main.uaAltTurn, "");
        EXPECT_EQ(shift.kind, TargetKind::uaConsole);
        EXPECT_EQ(shift.parameter, "inputs/0");
        EXPECT_EQ(shift.uaTurn, c.second);
        EXPECT_EQ(shift.uaPush, c.push);
        EXPECT_EQ(shift.name, "");
        EXPECT_FALSE(shift.icon);
        EXPECT_EQ(shift.pushTurn, PushTurnAction::none);
        EXPECT_TRUE(shift.longPress.isNone());
        EXPECT_TRUE(shift.doublePress.isNone());
        EXPECT_EQ(shift.indicator, IndicatorMode::inverted);
        // A new Shift layer without colours gets those of a newly assigned control.
        EXPECT_EQ(shift.offColor, TwisterColorWheel::off);
        EXPECT_EQ(shift.onColor, TwisterColorWheel::defaultOn);
        EXPECT_EQ(loaded(f), engine.config());
        EXPECT_FALSE(engine.canUndo());
    }
}

TEST(EngineMigrations, ASecondControlIsDroppedWhenTheShiftLayerIsTaken) {
    EngineFixture f;
    f.defaults.setBool(kFlag, true);
    AppConfig stored = withSecondControl("inputs/0/Pan");
    stored.shiftMappings[6].kind = TargetKind::obs;
    stored.shiftMappings[6].obsInput = "Mic";
    f.store(stored);
    auto& engine = f.make();
    EXPECT_EQ(engine.config().mapping(6).uaAltTurn, "");
    EXPECT_EQ(engine.config().mapping(6 + 256), stored.mapping(6 + 256));
    EXPECT_EQ(loaded(f).mapping(6).uaAltTurn, "");
}

TEST(EngineMigrations, AConfigurationWithNothingToMigrateIsNotSaved) {
    EngineFixture f;
    f.defaults.setBool(kFlag, true);
    AppConfig stored;
    stored.mappings[6].kind = TargetKind::uaConsole;
    stored.mappings[6].onColor = 5;
    // A second control on a mapping that is no longer a console mapping is not looked at.
    stored.mappings[7].uaAltTurn = "inputs/1/Pan";
    f.store(stored);
    const int writes = f.defaults.writeCount;
    auto& engine = f.make();
    EXPECT_EQ(f.defaults.writeCount, writes);
    EXPECT_EQ(engine.config().mapping(7).uaAltTurn, "inputs/1/Pan");
}

}  // namespace
}  // namespace veldrin::test::engine_migrations_tests
