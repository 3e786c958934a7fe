#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Support/CapturingLogSink.h"
#include "Support/EngineFixture.h"
#include "VeldrinCore/Drivers/Twister/TwisterColorWheel.h"

namespace veldrin::test::engine_config_changes_tests {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Renames layer `id`: a change that touches nothing but that mapping.
void rename(ControlEngine& engine, int id, const std::string& name) {
    engine.modifyConfig([&](AppConfig& config) {
        EncoderMapping mapping = config.mapping(id);
        mapping.name = name;
        config.setMapping(mapping);
    });
}

bool contains(const std::vector<std::string>& calls, const std::string& line) {
    return std::find(calls.begin(), calls.end(), line) != calls.end();
}

TEST(EngineConfigChanges, ChangesAtMostOneSecondApartFormOneUndoStep) {
    EngineFixture f;
    auto& engine = f.make();
    const AppConfig before = engine.config();
    EXPECT_FALSE(engine.canUndo());
    EXPECT_FALSE(engine.undoActionName());

    f.assign(3, TargetKind::obs);
    f.scheduler.advance(0.5);
    f.assign(7, TargetKind::command);
    EXPECT_EQ(engine.configChanges().undoDepth(), 1u);
    EXPECT_EQ(engine.undoActionName(), "2 Knobs");

    engine.undo();
    EXPECT_EQ(engine.config(), before);
    EXPECT_FALSE(engine.canUndo());
    EXPECT_TRUE(engine.canRedo());
    EXPECT_EQ(engine.redoActionName(), "2 Knobs");
}

TEST(EngineConfigChanges, ARunLastsAsLongAsEachChangeFollowsWithinOneSecond) {
    const struct {
        std::string name;
        double first;  // seconds before the first edit
        double gap;    // seconds between edits
        int edits;
        std::size_t steps;
    } cases[] = {
        {"every 0.9 s for ten seconds", 0, 0.9, 12, 1},
        {"exactly 1.0 s apart", 0, 1.0, 5, 1},
        {"exactly 1.0 s apart from an uneven start", 0.2, 1.0, 5, 1},
        {"just over 1.0 s apart", 0, 1.001, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture f;
        auto& engine = f.make(false);  // the same history, without saving
        f.scheduler.advance(c.first);
        for (int i = 0; i < c.edits; ++i) {
            if (i > 0) f.scheduler.advance(c.gap);
            rename(engine, 3, "Edit " + std::to_string(i));
        }
        EXPECT_EQ(engine.configChanges().undoDepth(), c.steps);
    }
}

TEST(EngineConfigChanges, TheUndoHistoryKeepsTheNewestHundredSteps) {
    EngineFixture f;
    auto& engine = f.make(false);  // the same history, without saving
    std::vector<AppConfig> configs;
    for (int i = 0; i < 101; ++i) {
        configs.push_back(engine.config());
        rename(engine, 3, "Edit " + std::to_string(i));
        f.scheduler.advance(1.5);
    }
    ASSERT_EQ(engine.configChanges().undoDepth(), 100u);
    engine.undo();
    EXPECT_EQ(engine.config(), configs[100]);
    for (int i = 1; i < 100; ++i) engine.undo();
    EXPECT_EQ(engine.config(), configs[1]);  // the configuration before the first edit is gone
    EXPECT_FALSE(engine.canUndo());
}

TEST(EngineConfigChanges, UndoAndRedoEndARunAndAnEditEmptiesTheRedoStack) {
    EngineFixture f;
    auto& engine = f.make();
    rename(engine, 3, "One");
    f.scheduler.advance(2);
    rename(engine, 3, "Two");
    const AppConfig two = engine.config();

    engine.undo();
    EXPECT_EQ(engine.config().mapping(3).name, "One");
    engine.redo();
    EXPECT_EQ(engine.config(), two);
    EXPECT_FALSE(engine.canRedo());

    // Within 1.0 s of the undo, the edit still opens a step of its own.
    engine.undo();
    f.scheduler.advance(0.2);
    rename(engine, 3, "Three");
    EXPECT_FALSE(engine.canRedo());
    EXPECT_TRUE(engine.configChanges().redoDepth() == 0);
    EXPECT_EQ(engine.configChanges().undoDepth(), 2u);
    engine.undo();
    EXPECT_EQ(engine.config().mapping(3).name, "One");
}

TEST(EngineConfigChanges, UndoAndRedoOnEmptyStacksDoNothing) {
    EngineFixture f;
    auto& engine = f.make();
    int announcements = 0;
    auto connection =
        engine.publishedConfig().changed.connect([&](const AppConfig&) { ++announcements; });
    const int writes = f.defaults.writeCount;
    engine.undo();
    engine.redo();
    EXPECT_EQ(announcements, 0);
    EXPECT_EQ(f.defaults.writeCount, writes);
    EXPECT_FALSE(engine.redoActionName());
}

TEST(EngineConfigChanges, UndoNamesTheChange) {
    const auto withBankName = [](AppConfig& c) { c.bankNames[0] = "Drums"; };
    const auto touch = [](int id) {
        return [id](AppConfig& c) {
            EncoderMapping m = c.mapping(id);
            m.name = "changed";
            c.setMapping(m);
        };
    };
    const struct {
        std::string name;
        std::function<void(AppConfig&)> setUp;  // applied before, not part of the change
        std::function<void(AppConfig&)> change;
    } cases[] = {
        {"Knob 5", nullptr, touch(4)},
        {"Knob 5 (Shift)", nullptr, touch(4 + 256)},
        {"Knob 5", nullptr,
         [&](AppConfig& c) {
             touch(4)(c);
             touch(4 + 256)(c);
         }},
        {"Knob 17", nullptr, touch(64)},  // the control's number within the controller
        {"Drums · Knob 3", withBankName, touch(2)},
        {"Bank 2 · Knob 3", withBankName, touch(AppConfig::slot(1, 2))},
        {"2 Knobs", nullptr,
         [&](AppConfig& c) {
             touch(1)(c);
             touch(2 + 256)(c);
         }},
        {"Bank Name", nullptr, [](AppConfig& c) { c.bankNames[2] = "Synths"; }},
        {"Settings", nullptr, [](AppConfig& c) { c.encoderChannel = 7; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture f;
        if (c.setUp) {
            AppConfig stored;
            c.setUp(stored);
            f.store(stored);
        }
        auto& engine = f.make();
        engine.modifyConfig(c.change);
        EXPECT_EQ(engine.undoActionName(), c.name);
        engine.undo();
        EXPECT_EQ(engine.redoActionName(), c.name);
    }
}

TEST(EngineConfigChanges, AnEqualAssignmentRecordsLogsAndSavesNothing) {
    EngineFixture f;
    auto& engine = f.make();
    f.scheduler.advance(1);
    CapturingLogSink log;
    const int writes = f.defaults.writeCount;
    const auto built = f.targets.built.size();
    f.driver->clearCalls();

    engine.setConfig(engine.config());
    f.scheduler.advance(1);
    EXPECT_FALSE(engine.canUndo());
    EXPECT_EQ(f.defaults.writeCount, writes);
    EXPECT_TRUE(log.messages("config").empty());
    EXPECT_EQ(f.targets.built.size(), built);
    EXPECT_FALSE(contains(f.driver->calls(), "controlsChanged"));
}

TEST(EngineConfigChanges, ChangesThatDifferOnlyByANaNAreNoChanges) {
    EngineFixture f;
    auto& engine = f.make();
    f.assign(3, TargetKind::obs);
    f.scheduler.advance(2);
    const AppConfig settled = engine.config();
    const auto undoSteps = engine.configChanges().undoDepth();
    const auto target = f.targets.last(3);
    ASSERT_NE(target, nullptr);

    AppConfig withNaNs = settled;
    withNaNs.knobSensitivity = kNaN;
    withNaNs.wheelSensitivity = std::numeric_limits<double>::infinity();
    withNaNs.mappings[3].statusInterval = kNaN;
    withNaNs.mappings[3].longPress = GestureAction::setLevel(kNaN);
    withNaNs.shiftMappings[3].pressAction = GestureAction::stepLevel(-kNaN);
    withNaNs.mappings[5].wheelItems = {GestureAction::setLevel(kNaN), GestureAction::obsScene("A")};
    engine.setConfig(withNaNs);
    f.scheduler.advance(2);
    const int writes = f.defaults.writeCount;
    for (int i = 0; i < 2; ++i) {
        engine.setConfig(withNaNs);
        f.scheduler.advance(2);
    }

    AppConfig expected = settled;
    expected.mappings[5].wheelItems = {GestureAction::obsScene("A")};
    EXPECT_EQ(engine.config(), expected);
    EXPECT_EQ(engine.config().knobSensitivity, 1.0);
    EXPECT_EQ(engine.config().mapping(3).statusInterval, EncoderMapping::kDefaultStatusInterval);
    // Only the wheel item list really changed, once; the rest makes no step, no save and no
    // new target.
    EXPECT_EQ(engine.configChanges().undoDepth(), undoSteps + 1);
    EXPECT_EQ(f.defaults.writeCount, writes);
    EXPECT_EQ(f.targets.last(3), target);
}

TEST(EngineConfigChanges, TheLogNamesTheChangedLayersUpToEight) {
    EngineFixture f;
    auto& engine = f.make();
    CapturingLogSink log;

    engine.modifyConfig([](AppConfig& c) {
        c.mappings[3].name = "A";
        c.shiftMappings[3].name = "B";
    });
    engine.modifyConfig([](AppConfig& c) {
        for (int id = 10; id < 19; ++id) c.mappings[static_cast<std::size_t>(id)].name = "C";
    });
    engine.modifyConfig([](AppConfig& c) { c.rgbBrightness = 20; });
    EXPECT_EQ(log.messages("config"), (std::vector<std::string>{
                                          "Twister: config changed, controls 3,259",
                                          "Twister: config changed, controls "
                                          "10,11,12,13,14,15,16,17…",
                                          "Twister: config changed, controls ",
                                      }));
}

TEST(EngineConfigChanges, AnEngineWithoutHardwareRecordsUndoButNeverLogsOrSaves) {
    EngineFixture f;
    auto& engine = f.make(false);
    CapturingLogSink log;
    const int writes = f.defaults.writeCount;
    f.assign(3, TargetKind::obs);
    EXPECT_TRUE(engine.canUndo());
    EXPECT_EQ(engine.config().mapping(3).onColor, TwisterColorWheel::defaultOn);
    EXPECT_TRUE(log.messages("config").empty());
    EXPECT_EQ(f.defaults.writeCount, writes);
}

TEST(EngineConfigChanges, AKindChangeDropsTheOldKindsSettingsInTheSameAssignment) {
    EngineFixture f;
    auto& engine = f.make();
    engine.modifyConfig([](AppConfig& c) {
        c.mappings[3].kind = TargetKind::uaConsole;
        c.mappings[3].parameter = "inputs/0";
        c.mappings[3].uaTurn = "Gain";
    });
    const AppConfig console = engine.config();
    f.scheduler.advance(2);

    int announcements = 0;
    auto connection =
        engine.publishedConfig().changed.connect([&](const AppConfig&) { ++announcements; });
    f.assign(3, TargetKind::obs);
    EXPECT_EQ(announcements, 2);  // the assignment, then the corrected configuration
    EXPECT_EQ(engine.config().mapping(3).kind, TargetKind::obs);
    EXPECT_EQ(engine.config().mapping(3).parameter, "");
    EXPECT_EQ(engine.config().mapping(3).uaTurn, "");
    const auto saved = ConfigurationStorage(f.defaults, f.secrets)
                           .load(std::string(AppConfig::twisterDefaultsKey));
    EXPECT_EQ(saved.mapping(3), engine.config().mapping(3));

    engine.undo();
    EXPECT_EQ(engine.config(), console);
}

TEST(EngineConfigChanges, ANewlyAssignedControlGetsTheDefaultColours) {
    EngineFixture f;
    auto& engine = f.make();
    engine.modifyConfig([](AppConfig& c) {
        c.mappings[1].kind = TargetKind::obs;       // first assignment: coloured
        c.shiftMappings[1].kind = TargetKind::obs;  // on the Shift layer too
        c.mappings[2].kind = TargetKind::obs;       // has a colour of its own
        c.mappings[2].onColor = 40;
        c.mappings[4].lock();  // locked: kind none, keeps no colours
    });
    EXPECT_EQ(engine.config().mapping(1).offColor, TwisterColorWheel::off);
    EXPECT_EQ(engine.config().mapping(1).onColor, TwisterColorWheel::defaultOn);
    EXPECT_EQ(engine.config().mapping(257).onColor, TwisterColorWheel::defaultOn);
    EXPECT_FALSE(engine.config().mapping(2).offColor);
    EXPECT_EQ(engine.config().mapping(2).onColor, 40);
    EXPECT_FALSE(engine.config().mapping(4).onColor);

    // A control that already had a kind keeps what the user made of its colours.
    engine.modifyConfig([](AppConfig& c) {
        c.mappings[1].offColor.reset();
        c.mappings[1].onColor.reset();
        c.mappings[1].kind = TargetKind::command;
    });
    EXPECT_FALSE(engine.config().mapping(1).onColor);

    // Locked with a kind kept: no colours either.
    engine.modifyConfig([](AppConfig& c) {
        c.mappings[6].kind = TargetKind::obs;
        c.mappings[6].isLocked = true;
    });
    EXPECT_FALSE(engine.config().mapping(6).onColor);
}

TEST(EngineConfigChanges, PressStateEndsWhenTheControlNoLongerUsesHoldGestures) {
    EngineFixture f;
    auto& engine = f.make();
    engine.modifyConfig([](AppConfig& c) {
        c.mappings[3].kind = TargetKind::obs;
        c.mappings[3].longPress = GestureAction::resetToDefault();
    });
    const auto press = [&](bool isOn) { f.driver->send(ControllerEvent::Pushed{3, isOn}); };
    const auto reports = [&] { return engine.activityReporter().serial(); };

    press(true);
    rename(engine, 3, "Only a name");
    EXPECT_TRUE(engine.pushes().hold(3));

    engine.modifyConfig([](AppConfig& c) { c.mappings[3].pushMode = PushMode::ccToggle; });
    EXPECT_FALSE(engine.pushes().hold(3));
    auto before = reports();
    f.scheduler.advance(1);
    EXPECT_EQ(reports(), before);  // the long press never fired

    // Removing the last gesture ends a hold too, and a held preview of the Shift layer returns
    // to the main layer.
    engine.modifyConfig([](AppConfig& c) {
        c.mappings[3].pushMode = PushMode::ccHold;
        c.mappings[3].longPress = GestureAction::none();
        c.mappings[3].pushTurn = PushTurnAction::alternate;
        c.shiftMappings[3].kind = TargetKind::command;
    });
    press(true);
    f.scheduler.advance(0.3);  // the held push previews the Shift layer
    ASSERT_EQ(engine.activeID(3), 259);
    f.driver->clearCalls();
    engine.modifyConfig([](AppConfig& c) { c.mappings[3].pushTurn = PushTurnAction::none; });
    EXPECT_FALSE(engine.pushes().hold(3));
    EXPECT_FALSE(engine.layers().isPreviewing(3));
    EXPECT_EQ(engine.activeID(3), 3);
    EXPECT_TRUE(contains(f.driver->calls(), "ring 3 0 active"));

    // A tap waiting for its second press is dropped as well.
    engine.modifyConfig([](AppConfig& c) {
        c.mappings[3].pushMode = PushMode::ccHold;
        c.mappings[3].doublePress = GestureAction::resetToDefault();
    });
    press(true);
    press(false);
    engine.modifyConfig([](AppConfig& c) { c.mappings[3].doublePress = GestureAction::none(); });
    before = reports();
    f.scheduler.advance(1);
    EXPECT_EQ(reports(), before);
}

TEST(EngineConfigChanges, AShiftLayerThatGoesAwayReturnsALatchedSlotToItsMainLayer) {
    EngineFixture f;
    auto& engine = f.make();
    engine.modifyConfig([](AppConfig& c) {
        c.mappings[3].kind = TargetKind::obs;
        c.shiftMappings[3].kind = TargetKind::command;
    });
    engine.banks().setShifted(true);
    ASSERT_EQ(engine.activeID(3), 259);
    f.driver->clearCalls();

    engine.modifyConfig([](AppConfig& c) { c.shiftMappings[3].kind = TargetKind::none; });
    EXPECT_EQ(engine.activeID(3), 3);
    EXPECT_TRUE(contains(f.driver->calls(), "ring 3 0 active"));
    EXPECT_TRUE(engine.turns().settling(3));

    // Locking the main mapping hides a Shift layer just the same.
    engine.modifyConfig([](AppConfig& c) { c.shiftMappings[3].kind = TargetKind::command; });
    ASSERT_EQ(engine.activeID(3), 259);
    engine.modifyConfig([](AppConfig& c) { c.mappings[3].isLocked = true; });
    EXPECT_EQ(engine.activeID(3), 3);
}

TEST(EngineConfigChanges, WheelsAndIndicatorBrightnessRefreshTheRings) {
    EngineFixture f;
    f.targets.make = [](const EncoderMapping&) {
        return std::make_shared<RecordingReportingTarget>();
    };
    auto& engine = f.make();
    engine.modifyConfig([](AppConfig& c) { c.mappings[2].kind = TargetKind::obs; });
    f.scheduler.advance(1.0);  // the targets are rebuilt
    f.driver->clearCalls();

    f.assign(5, TargetKind::wheel);
    EXPECT_TRUE(contains(f.driver->calls(), "ringBrightness 5 dark"));
    EXPECT_TRUE(contains(f.driver->calls(), "ring 5 64 active"));
    EXPECT_EQ(engine.layerFeedback().value(5), 64);

    f.targets.last<RecordingReportingTarget>(2)->fireSilenced(true);
    f.driver->clearCalls();
    engine.modifyConfig([](AppConfig& c) { c.indicatorBrightness = 30; });
    std::vector<std::string> brightness;
    for (const auto& call : f.driver->calls()) {
        if (call.starts_with("ringBrightness")) brightness.push_back(call);
    }
    EXPECT_EQ(brightness, (std::vector<std::string>{"ringBrightness 2 dimmed"}));
}

TEST(EngineConfigChanges, ARecordedChangeSavesRebuildsAndTellsTheDriver) {
    EngineFixture f;
    auto& engine = f.make();
    f.driver->clearCalls();
    const int writes = f.defaults.writeCount;
    f.assign(3, TargetKind::obs);
    EXPECT_EQ(f.driver->calls().back(), "controlsChanged");
    EXPECT_EQ(f.defaults.writeCount, writes + 1);  // saved inside the assignment
    EXPECT_EQ(ConfigurationStorage(f.defaults, f.secrets)
                  .load(std::string(AppConfig::twisterDefaultsKey)),
              engine.config());
    EXPECT_EQ(f.targets.last(3), nullptr);
    f.scheduler.advance(0.4);
    ASSERT_NE(f.targets.last(3), nullptr);
    EXPECT_EQ(f.targets.built.back().kind, TargetKind::obs);
    EXPECT_EQ(f.defaults.writeCount, writes + 1);  // nothing is written later
}

AppConfig storedConfig(EngineFixture& f) {
    return ConfigurationStorage(f.defaults, f.secrets)
        .load(std::string(AppConfig::twisterDefaultsKey));
}

// However close together, each change is written before the assignment returns; nothing
// waits to be written later.
TEST(EngineConfigChanges, EveryChangeIsSavedAtOnce) {
    EngineFixture f;
    auto& engine = f.make();
    const int writes = f.defaults.writeCount;
    for (int slot = 3; slot < 6; ++slot) {
        f.assign(slot, TargetKind::obs);
        EXPECT_EQ(storedConfig(f), engine.config());
        f.scheduler.advance(0.01);
    }
    EXPECT_EQ(f.defaults.writeCount, writes + 3);
    f.scheduler.advance(5);
    EXPECT_EQ(f.defaults.writeCount, writes + 3);
}

// Whatever ends the engine finds the store holding the configuration; ending writes nothing.
TEST(EngineConfigChanges, StoppingOrEndingTheEngineFindsEveryChangeSaved) {
    const struct {
        const char* name;
        bool undoes;
        void (*end)(EngineFixture&);
    } cases[] = {
        {"stop", false, [](EngineFixture& f) { f.engine->stop(); }},
        {"destruction", false, [](EngineFixture& f) { f.engine.reset(); }},
        {"undo, then stop", true, [](EngineFixture& f) { f.engine->stop(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture f;
        f.make();
        const AppConfig before = f.engine->config();
        f.assign(3, TargetKind::obs);
        if (c.undoes) f.engine->undo();
        const AppConfig expected = f.engine->config();
        EXPECT_EQ(expected == before, c.undoes);
        EXPECT_EQ(storedConfig(f), expected);
        const int writes = f.defaults.writeCount;
        c.end(f);
        f.scheduler.advance(1);
        EXPECT_EQ(f.defaults.writeCount, writes);
        EXPECT_EQ(storedConfig(f), expected);
    }
}

// An engine started from a configuration behaves as one that read it from storage.
TEST(EngineConfigChanges, StartingFromAConfigurationIsStartingFromTheStoredOne) {
    AppConfig config;
    auto mapping = config.mapping(7);
    mapping.kind = TargetKind::obs;
    mapping.name = "Mic";
    mapping.statusInterval = std::numeric_limits<double>::quiet_NaN();
    config.setMapping(mapping);
    config.bankNames[1] = "FX";

    EngineFixture stored;
    stored.store(config);
    stored.make();
    EngineFixture given;
    given.make(config);
    EXPECT_EQ(given.engine->config(), stored.engine->config());
    EXPECT_EQ(given.engine->config().mapping(7).statusInterval,
              EncoderMapping::kDefaultStatusInterval);
    ASSERT_NE(given.targets.last(7), nullptr);
    EXPECT_EQ(given.targets.built.size(), stored.targets.built.size());
    EXPECT_FALSE(given.engine->canUndo());
}

}  // namespace
}  // namespace veldrin::test::engine_config_changes_tests
