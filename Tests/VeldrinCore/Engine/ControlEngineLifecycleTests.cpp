#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Support/CapturingLogSink.h"
#include "Support/EngineFixture.h"
#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"
#include "VeldrinCore/Engine/EngineTargets.h"

namespace veldrin::test::control_engine_lifecycle_tests {
namespace {

TEST(ControlEngineLifecycle, AHardwareEngineBuildsTargetsStartsItsDriverAndMidi) {
    EngineFixture f;
    AppConfig config;
    auto mapping = config.mapping(3);
    mapping.kind = TargetKind::obs;
    config.setMapping(mapping);
    f.store(config);

    auto& engine = f.make();
    EXPECT_EQ(engine.config().mapping(3).kind, TargetKind::obs);
    EXPECT_EQ(f.midiStarts, 1);
    EXPECT_EQ(f.driver->host(), &engine);
    ASSERT_NE(f.targets.last(3), nullptr);
    EXPECT_EQ(f.targets.last(3)->calls().front(), "start");
    EXPECT_NE(std::find(f.driver->calls().begin(), f.driver->calls().end(), "start"),
              f.driver->calls().end());
}

TEST(ControlEngineLifecycle, AnEngineWithoutHardwareTouchesNothing) {
    EngineFixture f;
    AppConfig config;
    auto mapping = config.mapping(3);
    mapping.kind = TargetKind::obs;
    config.setMapping(mapping);
    f.store(config);

    auto& engine = f.make(false);
    EXPECT_TRUE(f.targets.built.empty());
    EXPECT_EQ(f.midiStarts, 0);
    EXPECT_TRUE(f.driver->calls().empty());
    for (int id = 0; id < 512; ++id) EXPECT_EQ(engine.targets().target(id), nullptr);

    const int writes = f.defaults.writeCount;
    f.assign(5, TargetKind::command);
    f.scheduler.advance(1.0);
    EXPECT_TRUE(engine.canUndo());
    EXPECT_EQ(f.defaults.writeCount, writes);  // never saves
    EXPECT_TRUE(f.targets.built.empty());
    engine.setReturnSetupID(Uuid{});
    EXPECT_FALSE(f.defaults.contains("VeldrinCore.config.v1.returnSetup"));
}

TEST(ControlEngineLifecycle, AFailingMidiStartIsKeptAsTheEngineError) {
    EngineFixture f;
    f.midiFailure = "snd_seq_open failed (error -2: No such file or directory)";
    auto& engine = f.make();
    EXPECT_EQ(*engine.midiError(), f.midiFailure);
}

// The steps of construction, seen from the targets being built and the MIDI engine starting.
TEST(ControlEngineLifecycle, ConstructionTakesBankNamesThenBuildsThenStartsDriverThenMidi) {
    EngineFixture f;
    AppConfig stored;
    auto mapping = stored.mapping(3);
    mapping.kind = TargetKind::obs;
    stored.setMapping(mapping);
    f.store(stored);
    ControllerLayout layout = ControllerLayout::twister();
    layout.bankNames = std::vector<std::string>{"Mix", "FX"};

    struct Seen {
        bool hostSet = false;
        bool driverStarted = false;
        int midiStarts = -1;
        std::vector<std::string> bankNames;
    };
    std::optional<Seen> atBuild;
    f.targets.make = [&](const EncoderMapping&) {
        if (!atBuild) {
            const auto& calls = f.driver->calls();
            atBuild = Seen{f.driver->host() != nullptr,
                           std::find(calls.begin(), calls.end(), "start") != calls.end(),
                           f.midiStarts, f.driver->host()->config().bankNames};
        }
        return std::make_shared<RecordingTarget>();
    };
    bool driverStartedBeforeMidi = false;
    f.onMidiStart = [&] {
        const auto& calls = f.driver->calls();
        driverStartedBeforeMidi = std::find(calls.begin(), calls.end(), "start") != calls.end();
    };

    auto& engine = f.make(true, layout);
    ASSERT_TRUE(atBuild);
    EXPECT_TRUE(atBuild->hostSet);
    EXPECT_FALSE(atBuild->driverStarted);
    EXPECT_EQ(atBuild->midiStarts, 0);
    EXPECT_EQ(atBuild->bankNames, (std::vector<std::string>{"Mix", "FX", "", ""}));
    EXPECT_TRUE(driverStartedBeforeMidi);
    EXPECT_EQ(f.midiStarts, 1);
    // The layout's names were a change of their own, saved but not undoable.
    EXPECT_FALSE(engine.canUndo());
    const AppConfig saved = ConfigurationStorage(f.defaults, f.secrets)
                                .load(std::string(AppConfig::twisterDefaultsKey));
    EXPECT_EQ(saved.bankNames, engine.config().bankNames);
}

TEST(ControlEngineLifecycle, LayoutBankNamesFillOnlyAnAllEmptyListUpToItsLength) {
    const struct {
        std::vector<std::string> stored;
        std::vector<std::string> layoutNames;
        std::vector<std::string> expected;
    } cases[] = {
        {{"", "", "", ""}, {"A", "B"}, {"A", "B", "", ""}},
        {{"", "", "", ""}, {"A", "B", "C", "D", "E", "F"}, {"A", "B", "C", "D"}},
        {{"", "", "Mine", ""}, {"A", "B", "C", "D"}, {"", "", "Mine", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.stored));
        for (bool hardware : {true, false}) {
            EngineFixture f;
            AppConfig stored;
            stored.bankNames = c.stored;
            f.store(stored);
            ControllerLayout layout = ControllerLayout::twister();
            layout.bankNames = c.layoutNames;
            auto& engine = f.make(hardware, layout);
            EXPECT_EQ(engine.config().bankNames, c.expected);
            EXPECT_FALSE(engine.canUndo());
        }
    }
}

TwisterSettings settingsWithOneKnob() {
    TwisterSettings settings;
    settings.global.sideButtons =
        std::vector<std::optional<TwisterSettings::SideButtonFunction>>(6);
    settings.knobs.resize(TwisterSettings::knobCount);
    settings.knobs[0] = TwisterSettings::Knob{.hasDetent = false,
                                              .sensitivity = 1,
                                              .switchAction = TwisterSettings::SwitchAction(0),
                                              .switchChannel = 2,
                                              .switchNumber = 0,
                                              .encoderChannel = 1,
                                              .encoderNumber = 0,
                                              .encoderType = TwisterSettings::EncoderType(1),
                                              .activeColor = 0,
                                              .inactiveColor = 20,
                                              .detentColor = 63,
                                              .ringStyle = std::nullopt,
                                              .isSuperKnob = false,
                                              .shiftChannel = std::nullopt};
    settings.readAt = 12.5;
    return settings;
}

TEST(ControlEngineLifecycle, StoredTwisterSettingsAreReadForTwisterUnitsOnly) {
    const std::string document = toJson(settingsWithOneKnob()).dump();
    ControllerLayout other = ControllerLayout::twister();
    other.configKey = "VeldrinCore.config.other.v1";
    const ControllerLayout second = ControllerLayout::twister().numbered(2);
    const struct {
        std::string name;
        ControllerLayout layout;
        std::string key;
        bool reads;
    } cases[] = {
        {"first unit", ControllerLayout::twister(), "VeldrinCore.twisterSettings.v1", true},
        {"second unit", second, "VeldrinCore.config.v1.2.twisterSettings", true},
        {"second unit ignores the first's", second, "VeldrinCore.twisterSettings.v1", false},
        {"another model", other, "VeldrinCore.config.other.v1.twisterSettings", false},
        {"another model, main key", other, "VeldrinCore.twisterSettings.v1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool hardware : {true, false}) {
            EngineFixture f;
            f.defaults.setString(c.key, document);
            auto& engine = f.make(hardware, c.layout);
            const auto& settings = *engine.twister().settings();
            EXPECT_EQ(settings != nullptr, c.reads);
            if (settings) {
                EXPECT_EQ(*settings, settingsWithOneKnob());
            }
        }
    }
}

TEST(ControlEngineLifecycle, UndecodableTwisterSettingsAreIgnoredSilently) {
    for (const std::string stored : {"not json", "{\"knobs\": 3}", "[]"}) {
        SCOPED_TRACE(stored);
        EngineFixture f;
        CapturingLogSink log;
        f.defaults.setString("VeldrinCore.twisterSettings.v1", stored);
        auto& engine = f.make();
        EXPECT_EQ(*engine.twister().settings(), nullptr);
        EXPECT_TRUE(log.records().empty());
    }
}

TEST(ControlEngineLifecycle, AFailingMidiStartLeavesTargetsBuiltAndTheDriverStarted) {
    EngineFixture f;
    AppConfig stored;
    auto mapping = stored.mapping(7);
    mapping.kind = TargetKind::midi;
    stored.setMapping(mapping);
    f.store(stored);
    f.midiFailure = "no sequencer";
    auto& engine = f.make();
    EXPECT_EQ(*engine.midiError(), "no sequencer");
    EXPECT_NE(engine.targets().target(7), nullptr);
    const auto& calls = f.driver->calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "start"), calls.end());
}

TEST(ControlEngineLifecycle, TheReturnSetupIsStoredOnlyWhenItChanges) {
    EngineFixture f;
    auto& engine = f.make();
    const std::string key = "VeldrinCore.config.v1.returnSetup";
    const auto id = *Uuid::fromString("6f1c2a3b-4d5e-4f60-8172-93a4b5c6d7e8");

    engine.setReturnSetupID(id);
    EXPECT_EQ(f.defaults.stringValue(key), "6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8");
    EXPECT_EQ(engine.setups().returnSetupID(), id);

    const int writes = f.defaults.writeCount;
    engine.setReturnSetupID(id);
    EXPECT_EQ(f.defaults.writeCount, writes);

    engine.setReturnSetupID(std::nullopt);
    EXPECT_FALSE(f.defaults.contains(key));
    EXPECT_EQ(engine.setups().returnSetupID(), std::nullopt);

    // A passive engine keeps the value but stores nothing.
    EngineFixture passive;
    auto& quiet = passive.make(false);
    const int before = passive.defaults.writeCount;
    quiet.setReturnSetupID(id);
    EXPECT_EQ(quiet.setups().returnSetupID(), id);
    EXPECT_EQ(passive.defaults.writeCount, before);
}

TEST(ControlEngineLifecycle, TheCurrentSceneIsPublishedOnlyWhenItChanges) {
    EngineFixture f;
    auto& engine = f.make();
    int announcements = 0;
    auto connection =
        engine.scenes().currentSnapshotID().changed.connect([&](const auto&) { ++announcements; });
    const auto id = *Uuid::fromString("6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8");
    engine.setCurrentSnapshotID(id);
    engine.setCurrentSnapshotID(id);
    EXPECT_EQ(announcements, 1);
    engine.setCurrentSnapshotID(std::nullopt);
    EXPECT_EQ(announcements, 2);
}

TEST(ControlEngineLifecycle, RefreshRequestsAreCoalescedIntoOneChangePerInterval) {
    EngineFixture f;
    auto& engine = f.make();
    f.scheduler.advance(1.0);  // let construction's own refresh pass
    int changes = 0;
    auto connection = engine.changed.connect([&] { ++changes; });

    for (int i = 0; i < 10; ++i) {
        engine.scheduleUIRefresh();
        f.scheduler.advance(0.004);
    }
    EXPECT_EQ(changes, 0);
    f.scheduler.advance(0.01);  // 0.05 s after the first request
    EXPECT_EQ(changes, 1);
    f.scheduler.advance(1.0);
    EXPECT_EQ(changes, 1);

    engine.scheduleUIRefresh();
    f.scheduler.advance(0.05);
    EXPECT_EQ(changes, 2);
}

TEST(ControlEngineLifecycle, AHiddenInterfaceGetsOneChangeWhenItIsShownAgain) {
    EngineFixture f;
    auto& engine = f.make();
    f.scheduler.advance(1.0);
    int changes = 0;
    auto connection = engine.changed.connect([&] { ++changes; });

    EXPECT_TRUE(engine.isUIVisible());
    engine.setUIVisible(false);
    engine.scheduleUIRefresh();
    engine.scheduleUIRefresh();
    f.scheduler.advance(1.0);
    EXPECT_EQ(changes, 0);
    engine.setUIVisible(true);
    EXPECT_EQ(changes, 1);
    engine.setUIVisible(true);
    engine.setUIVisible(false);
    engine.setUIVisible(true);  // nothing requested meanwhile
    f.scheduler.advance(1.0);
    EXPECT_EQ(changes, 1);
}

TEST(ControlEngineLifecycle, APendingRefreshDoesNothingOnceTheEngineIsGone) {
    EngineFixture f;
    f.make();
    f.engine->scheduleUIRefresh();
    f.engine.reset();
    f.scheduler.advance(1.0);
    EXPECT_EQ(f.scheduler.pendingCount(), 0u);
}

TEST(ControlEngineLifecycle, LearningAButtonCanBeStartedSwitchedAndCancelled) {
    EngineFixture f;
    auto& engine = f.make();
    EXPECT_EQ(engine.learningButton(), std::nullopt);
    engine.learnShiftButton();
    EXPECT_EQ(engine.learningButton(), LearnableButton::shift);
    engine.learnMeterButton();
    EXPECT_EQ(engine.learningButton(), LearnableButton::meter);
    engine.cancelLearningButton();
    EXPECT_EQ(engine.learningButton(), std::nullopt);
    engine.learnMeterButton();
    engine.cancelLearningShiftButton();
    EXPECT_EQ(engine.learningButton(), std::nullopt);
}

}  // namespace
}  // namespace veldrin::test::control_engine_lifecycle_tests
