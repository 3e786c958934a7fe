#include <gtest/gtest.h>

#include "Support/EngineFixture.h"
#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"

namespace veldrin::test::engine_events_tests {
namespace {

std::shared_ptr<const TwisterSettings> emptySettings() {
    return std::make_shared<const TwisterSettings>();
}

TEST(EngineEvents, SettingsReadStatesCountTheMissingKnobs) {
    for (const auto& [missing, failure] : {std::pair<int, std::string>{0, ""},
                                           {1, "1 knobs didn't answer."},
                                           {3, "3 knobs didn't answer."}}) {
        EngineFixture f;
        auto& engine = f.make();
        f.driver->send(ControllerEvent::SettingsReadStarted{});
        EXPECT_EQ(engine.twister().readState()->phase, TwisterReadState::Phase::reading);
        f.driver->send(ControllerEvent::SettingsRead{emptySettings(), missing});
        const auto& state = *engine.twister().readState();
        EXPECT_EQ(state.phase,
                  missing == 0 ? TwisterReadState::Phase::idle : TwisterReadState::Phase::failed);
        EXPECT_EQ(state.failure, failure);
        EXPECT_TRUE(f.defaults.contains("VeldrinCore.twisterSettings.v1"));
    }
}

TEST(EngineEvents, AnEngineWithoutHardwareStoresNoSettingsAndNeverAsksForThem) {
    EngineFixture f;
    f.make(false);
    f.driver->send(ControllerEvent::ConnectionChanged{MIDIConnectionState::connected("a", "b")});
    f.driver->send(ControllerEvent::SettingsRead{emptySettings(), 0});
    EXPECT_FALSE(f.defaults.contains("VeldrinCore.twisterSettings.v1"));
    const auto& calls = f.driver->calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "readSettings"), 0);
}

TEST(EngineEvents, AnUnchangedNoteIsNotPublishedAgain) {
    EngineFixture f;
    auto& engine = f.make();
    int published = 0;
    auto c = engine.events().deviceNote().changed.connect([&](const auto&) { ++published; });
    for (const auto& note : std::vector<std::optional<std::string>>{"low battery", "low battery",
                                                                    std::nullopt, std::nullopt}) {
        f.driver->send(ControllerEvent::Note{note});
    }
    EXPECT_EQ(published, 2);
}

TEST(EngineEvents, LearnedShiftButtonsToggleOrFollow) {
    EngineFixture f;
    auto& engine = f.make();
    engine.learnShiftButton();
    EXPECT_FALSE(f.driver->offerButton({1, 40, true, false, false}));  // a release
    EXPECT_FALSE(f.driver->offerButton({1, 40, true, true, true}));    // a knob's own message
    EXPECT_TRUE(f.driver->offerButton({1, 40, true, true, false}));
    ASSERT_TRUE(engine.config().shiftButton);
    EXPECT_EQ(engine.config().shiftButton->behavior, ShiftButton::Behavior::toggles);
    EXPECT_FALSE(engine.learningButton());

    std::vector<bool> shifted;
    for (bool isOn : {true, false, true}) {
        f.driver->offerButton({1, 40, true, isOn, false});
        shifted.push_back(engine.isShifted());
    }
    EXPECT_EQ(shifted, (std::vector<bool>{true, true, false}));

    engine.modifyConfig(
        [](AppConfig& c) { c.shiftButton->behavior = ShiftButton::Behavior::follows; });
    f.driver->offerButton({1, 40, true, true, false});
    EXPECT_TRUE(engine.isShifted());
    f.driver->offerButton({1, 40, true, false, false});
    EXPECT_FALSE(engine.isShifted());
}

TEST(EngineEvents, ATwisterSideButtonMatchesInEveryBankOnTheSystemChannel) {
    EngineFixture f;
    auto& engine = f.make();
    engine.modifyConfig([](AppConfig& c) { c.meterButton = ShiftButton{4, 9, false}; });
    for (int number : {15, 21, 27}) {
        EXPECT_TRUE(f.driver->offerButton({4, number, false, true, false})) << number;
    }
    EXPECT_FALSE(f.driver->offerButton({4, 9, true, true, false}));
    EXPECT_FALSE(f.driver->offerButton({5, 15, false, true, false}));
    EXPECT_FALSE(f.driver->offerButton({4, 16, false, true, false}));
}

TEST(EngineEvents, TheWebControllerConnectsAsWebPage) {
    EngineFixture f;
    ControllerLayout layout = ControllerLayout::twister();
    layout.configKey = "VeldrinCore.config.webController.v1";
    auto& engine = f.make(true, layout);
    engine.setWebControllerOpen(true);
    EXPECT_EQ(*engine.connection(), MIDIConnectionState::connected("Web page", "Web page"));
    engine.setWebControllerOpen(false);
    EXPECT_FALSE(engine.connection()->isConnected());

    EngineFixture other;
    auto& twister = other.make();
    twister.setWebControllerOpen(true);
    EXPECT_FALSE(twister.connection()->isConnected());
}

TEST(EngineEvents, WebTouchesDropSlotsOutsideTheRangeAndClampTheValue) {
    EngineFixture f;
    auto& engine = f.make();
    engine.touch(300, 0.5);
    engine.touch(-1, true);
    EXPECT_EQ(*engine.touchedSlot(), std::nullopt);
    engine.touch(0, 1.5);
    EXPECT_EQ(engine.layerFeedback().value(0), 127);
}

TEST(EngineEvents, DeviceShiftRelaysOnlySlotsWithAShiftLayer) {
    EngineFixture f;
    AppConfig config;
    auto shifted = config.mapping(261);
    shifted.kind = TargetKind::obs;
    config.setMapping(shifted);
    f.store(config);
    auto& engine = f.make();
    f.driver->clearCalls();
    f.driver->send(ControllerEvent::DeviceShifted{{5, 6}, true});
    EXPECT_EQ(engine.activeID(5), 261);
    EXPECT_EQ(engine.activeID(6), 6);
    EXPECT_TRUE(engine.layers().isDeviceShifted(6));
    EXPECT_EQ(f.driver->calls().back(), "controlsChanged");
}

TEST(EngineEvents, SharedConnectionSettingsChangeOnlyTheNetworkWithoutUndo) {
    EngineFixture f;
    auto& engine = f.make();
    const int writes = f.defaults.writeCount;
    engine.shareAppSettings(engine.config());
    f.scheduler.advance(1.0);
    EXPECT_EQ(f.defaults.writeCount, writes);

    AppConfig other;
    other.network.hueBridgeHost = "10.0.0.2";
    other.encoderChannel = 9;
    engine.shareAppSettings(other);
    EXPECT_EQ(engine.config().network, other.network);
    EXPECT_EQ(engine.config().encoderChannel, 1);
    EXPECT_FALSE(engine.canUndo());
}

}  // namespace
}  // namespace veldrin::test::engine_events_tests
