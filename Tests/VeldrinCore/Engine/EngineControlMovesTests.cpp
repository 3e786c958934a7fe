#include <gtest/gtest.h>

#include "Support/EngineFixture.h"
#include "VeldrinCore/Engine/EngineControlMoves.h"
#include "VeldrinCore/Engine/EngineScenes.h"
#include "VeldrinCore/Engine/EngineSetups.h"

namespace veldrin::test::engine_control_moves_tests {
namespace {

// A configuration whose every mapping on both layers is told apart by its name.
AppConfig namedConfig() {
    AppConfig config;
    for (auto& mapping : config.mappings) mapping.name = "main " + std::to_string(mapping.id);
    for (auto& mapping : config.shiftMappings) {
        mapping.name = "shift " + std::to_string(mapping.id);
        mapping.kind = TargetKind::live;
    }
    return config;
}

TEST(EngineControlMoves, TheIdentityListKeepsEveryMappingAndAnEmptyListResetsAll) {
    EngineFixture f;
    auto& engine = f.make(false);
    engine.setConfig(namedConfig());
    const AppConfig named = engine.config();

    std::vector<std::optional<int>> identity;
    for (int c = 0; c < 64; ++c) identity.push_back(c);
    engine.controlMoves().moveControls(identity);
    EXPECT_TRUE(engine.config() == named);

    engine.controlMoves().moveControls({});
    for (int slot = 0; slot < AppConfig::slotCount; ++slot) {
        auto shift = EncoderMapping::factoryDefault(slot);
        shift.id = slot + 256;
        ASSERT_EQ(engine.config().mappings[slot], EncoderMapping::factoryDefault(slot)) << slot;
        ASSERT_EQ(engine.config().shiftMappings[slot], shift) << slot;
    }
}

TEST(EngineControlMoves, AMovedControlTakesBothLayersAlongInEveryBank) {
    EngineFixture f;
    auto& engine = f.make(false);
    engine.setConfig(namedConfig());

    // Control 3 becomes control 0 and control 0 becomes control 3: every source is read from
    // the configuration before the move, so the swap loses nothing.
    engine.controlMoves().moveControls({3, 1, 2, 0});
    const auto& config = engine.config();
    EXPECT_EQ(config.mappings[0].name, "main 3");
    EXPECT_EQ(config.mappings[0].id, 0);
    EXPECT_EQ(config.shiftMappings[0].name, "shift 259");
    EXPECT_EQ(config.shiftMappings[0].id, 256);
    EXPECT_EQ(config.mappings[16].name, "main 19");  // bank 1
    EXPECT_EQ(config.mappings[48].name, "main 51");  // bank 3
    EXPECT_EQ(config.mappings[3].name, "main 0");
    EXPECT_EQ(config.mappings[3].id, 3);
    EXPECT_EQ(config.mappings[1].name, "main 1");
    // Control 4 is not in the list: a new control with factory mappings.
    EXPECT_EQ(config.mappings[4], EncoderMapping::factoryDefault(4));
    EXPECT_EQ(config.mappings[20], EncoderMapping::factoryDefault(20));
    EXPECT_TRUE(engine.canUndo());
}

TEST(EngineControlMoves, SetupsAndScenesMoveWithTheirControls) {
    EngineFixture f;
    // A scene an earlier run stored: rings on controls 0 and 3, a switch on control 3, and a
    // value past the main layer that no move touches.
    LEDSnapshot stored;
    stored.id = SequentialRandomSource::numbered(90);
    stored.name = "Stage";
    stored.rings = {{0, 10}, {3, 30}, {300, 9}};
    stored.switchStates = {{3, true}};
    const std::string list = Json::array({toJson(stored)}).dump();
    f.defaults.setData("VeldrinCore.ledSnapshots.v2", Bytes(list.begin(), list.end()));
    auto& engine = f.make(true);
    engine.setConfig(namedConfig());
    const Uuid other = engine.setups().addSetup("Other", namedConfig());

    engine.controlMoves().moveControls({3, 1, 2, 0});
    const DeviceSetup& setup = *engine.setups().setup(other);
    EXPECT_EQ(setup.mappings[0].name, "main 3");
    EXPECT_EQ(setup.mappings[0].id, 0);
    EXPECT_EQ(setup.shiftMappings[0].name, "shift 259");
    EXPECT_EQ(setup.shiftMappings[0].id, 256);
    EXPECT_EQ(setup.mappings[3].name, "main 0");
    EXPECT_EQ(setup.mappings[4], EncoderMapping::factoryDefault(4));

    const LEDSnapshot& scene = engine.scenes().snapshots()->at(0);
    EXPECT_EQ(scene.rings, (std::map<int, std::uint8_t>{{0, 30}, {3, 10}, {300, 9}}));
    EXPECT_EQ(scene.switchStates, (std::map<int, bool>{{0, true}}));
}

TEST(EngineControlMoves, FormerPositionsOutsideTheBankAreNewControls) {
    EngineFixture f;
    auto& engine = f.make(false);
    engine.setConfig(namedConfig());
    engine.controlMoves().moveControls({64, -1, std::nullopt, 63});
    EXPECT_EQ(engine.config().mappings[0], EncoderMapping::factoryDefault(0));
    EXPECT_EQ(engine.config().mappings[1], EncoderMapping::factoryDefault(1));
    EXPECT_EQ(engine.config().mappings[2], EncoderMapping::factoryDefault(2));
    EXPECT_EQ(engine.config().mappings[3].name, "main 207");  // control 63 of bank 0
}

TEST(EngineControlMoves, ImportFillsEachMatchingControlOnce) {
    EngineFixture f;
    auto& engine = f.make(false);

    // Only slot 0 carries number 0 (factory numbers equal the slot).
    EXPECT_EQ(engine.controlMoves().importUAMidiControl(
                  {{0, "/devices/0/inputs/0", "FaderLevelTapered", "Mute"},
                   {0, "/devices/0/inputs/1", "FaderLevelTapered", "Mute"}}),
              (std::vector<std::int64_t>{0}));
    EXPECT_EQ(engine.config().mappings[0].parameter, "/devices/0/inputs/0");

    // Number 7: slot 7 by its encoder number, then slot 9 whose push number is 7.
    engine.modifyConfig([](AppConfig& config) { config.mappings[9].pushCC = 7; });
    EXPECT_EQ(engine.controlMoves().importUAMidiControl({{7, "/devices/0/inputs/2", "Pan", ""},
                                                         {7, "/devices/0/auxs/0", "", "Mute"},
                                                         {300, "/devices/0/inputs/3", "Pan", ""}}),
              (std::vector<std::int64_t>{7, 9}));
    EXPECT_EQ(engine.config().mappings[9].parameter, "/devices/0/auxs/0");
    EXPECT_EQ(engine.config().mappings[9].uaPush, "Mute");
    EXPECT_EQ(engine.config().mappings[9].uaTurn, "");
}

TEST(EngineControlMoves, ImportUnlocksAndKeepsTheRestOfTheMapping) {
    EngineFixture f;
    auto& engine = f.make(false);
    engine.modifyConfig([](AppConfig& config) {
        auto& m = config.mappings[5];
        m.lock();
        m.name = "Reserved";
        m.offColor = 20;
        m.onColor = 90;
        m.ringStyle = RingStyle::dot;
    });
    const EncoderMapping before = engine.config().mappings[5];
    f.scheduler.advance(2.0);  // the import opens an undo step of its own
    const auto undoDepth = engine.configChanges().undoDepth();

    engine.controlMoves().importUAMidiControl(
        {{5, "/devices/0/inputs/5", "FaderLevelTapered", "Solo"}});
    EncoderMapping expected = before;
    expected.isLocked = false;
    expected.kind = TargetKind::uaConsole;
    expected.parameter = "/devices/0/inputs/5";
    expected.uaTurn = "FaderLevelTapered";
    expected.uaPush = "Solo";
    EXPECT_EQ(engine.config().mappings[5], expected);
    EXPECT_EQ(engine.configChanges().undoDepth(), undoDepth + 1);
}

TEST(EngineControlMoves, PairingPassesToTheDriverOnlyOnAChange) {
    EngineFixture f;
    auto& engine = f.make(false);
    EXPECT_EQ(engine.controlMoves().pairingName(), std::nullopt);
    EXPECT_EQ(engine.controlMoves().lpd8Hardware(), nullptr);
    f.driver->pairingNameValue = "Pair knobs with buttons";
    EXPECT_EQ(engine.controlMoves().pairingName(), "Pair knobs with buttons");

    std::vector<std::string> seen;
    auto connection = engine.changed.connect(
        [&] { seen.push_back(f.driver->isPairedValue ? "changed after" : "changed before"); });
    f.driver->clearCalls();
    engine.controlMoves().setPaired(false);
    EXPECT_TRUE(f.driver->calls().empty());
    EXPECT_TRUE(seen.empty());

    engine.controlMoves().setPaired(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"changed before"}));
    const auto calls = f.driver->calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "setPaired true");
    EXPECT_EQ(calls[1], "controlsChanged");
    EXPECT_TRUE(engine.controlMoves().isPaired());
}

}  // namespace
}  // namespace veldrin::test::engine_control_moves_tests
