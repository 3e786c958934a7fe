#include <gtest/gtest.h>

#include "Support/EngineFixture.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineBlinking.h"
#include "VeldrinCore/Engine/EngineEvents.h"
#include "VeldrinCore/Engine/EngineFeedback.h"

namespace veldrin::test::engine_blinking_tests {
namespace {

// An engine with systemVolume on the given main-layer slots.
ControlEngine& engineWith(EngineFixture& f, const std::vector<int>& slots) {
    AppConfig config;
    for (int slot : slots) {
        auto m = config.mapping(slot);
        m.kind = TargetKind::systemVolume;
        config.setMapping(m);
    }
    f.store(config);
    auto& engine = f.make();
    f.scheduler.advance(1.0);
    f.driver->clearCalls();
    return engine;
}

TEST(EngineBlinking, TheFirstLEDTestFrameFollowsTheWave) {
    EngineFixture f;
    // Slots of positions 0, 1, 2, 10 and 63 (bank 0 of rows 0 and 3).
    auto& engine = engineWith(f, {0, 1, 2, 10, 207});
    engine.setLEDTestEnabled(true);
    f.scheduler.advance(1.0 / 30.0);
    EXPECT_EQ(f.driver->takeCalls(),
              (std::vector<std::string>{"ring 0 71 active", "switchLED 0 127", "ring 1 98 active",
                                        "switchLED 1 127", "ring 2 118 active", "switchLED 2 127",
                                        "ring 10 0 active", "switchLED 10 0", "ring 207 51 active",
                                        "switchLED 207 0"}));
    engine.setLEDTestEnabled(true);  // no restart
    f.scheduler.advance(1.0 / 30.0);
    EXPECT_EQ(f.driver->takeCalls().front(), "ring 0 79 active");
}

TEST(EngineBlinking, EndingTheTestResendsTheRealStateOnce) {
    EngineFixture f;
    auto& engine = engineWith(f, {0});
    engine.setLEDTestEnabled(true);
    f.scheduler.advance(0.1);
    engine.setLEDTestEnabled(false);
    const auto calls = f.driver->takeCalls();
    EXPECT_EQ(calls.back(), "switchLED 0 0");
    engine.setLEDTestEnabled(false);
    f.scheduler.advance(0.1);
    EXPECT_TRUE(f.driver->takeCalls().empty());
}

TEST(EngineBlinking, AlertingControlsShareOneRhythmAndStopSteady) {
    EngineFixture f;
    auto& engine = engineWith(f, {0, 1});
    auto& feedback = engine.feedback();
    feedback.targetIndicatorDidChange(0, true);
    feedback.targetIndicatorDidChange(1, true);
    feedback.targetAlertDidChange(0, true);
    f.scheduler.advance(0.2);
    feedback.targetAlertDidChange(1, true);
    f.driver->clearCalls();
    f.scheduler.advance(0.15);  // 0.35 s after the first alert
    EXPECT_FALSE(*engine.blinking().blinkIsLit());
    EXPECT_EQ(f.driver->takeCalls(),
              (std::vector<std::string>{"dimSwitchLED 0", "dimSwitchLED 1"}));
    f.scheduler.advance(0.35);
    EXPECT_EQ(f.driver->takeCalls(),
              (std::vector<std::string>{"switchLED 0 127", "switchLED 1 127"}));

    feedback.targetAlertDidChange(0, false);
    feedback.targetAlertDidChange(1, false);
    f.scheduler.advance(0.35);
    EXPECT_TRUE(*engine.blinking().blinkIsLit());
    f.driver->clearCalls();
    f.scheduler.advance(1.0);
    EXPECT_TRUE(f.driver->takeCalls().empty());
}

TEST(EngineBlinking, DuringTheLEDTestTheBlinkSendsNothing) {
    EngineFixture f;
    f.targets.make = [](const EncoderMapping&) { return std::make_shared<RecordingAlertTarget>(); };
    auto& engine = engineWith(f, {0});
    f.targets.last<RecordingAlertTarget>(0)->fireAlert(true);
    engine.setLEDTestEnabled(true);
    f.driver->clearCalls();
    f.scheduler.advance(0.35);
    EXPECT_FALSE(*engine.blinking().blinkIsLit());
    for (const auto& call : f.driver->takeCalls()) EXPECT_NE(call, "dimSwitchLED 0");
}

TEST(EngineAppControls, LightsFollowTheTable) {
    EngineFixture f;
    AppConfig config;
    const auto app = [&](int id, AppPress press, std::int64_t bank = 0) {
        auto m = config.mapping(id);
        m.kind = TargetKind::app;
        m.appPress = press;
        m.appBank = bank;
        config.setMapping(m);
    };
    app(0, AppPress::goToBank, 0);
    app(1, AppPress::goToBank, 2);
    app(2, AppPress::toggleShift);
    app(3, AppPress::nextBank);
    app(260, AppPress::toggleMeterView);
    f.store(config);
    auto& engine = f.make();
    const auto indicator = [&](int id) { return engine.layerFeedback().indicator(id); };
    EXPECT_EQ(indicator(0), true);  // no bank known counts as bank 0
    EXPECT_EQ(indicator(1), false);
    EXPECT_EQ(indicator(2), false);
    EXPECT_EQ(indicator(3), std::nullopt);
    EXPECT_EQ(indicator(260), false);

    f.driver->clearCalls();
    engine.feedback().showAppControls();
    EXPECT_TRUE(f.driver->takeCalls().empty());

    f.driver->send(ControllerEvent::BankChanged{2});
    EXPECT_EQ(indicator(0), false);
    EXPECT_EQ(indicator(1), true);
    engine.events().handleShiftButton({});  // nothing learned: ignored
    engine.banks().setMeterView(true);
    EXPECT_EQ(indicator(260), true);
    const auto calls = f.driver->takeCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "switchLED 4 127"), 0);  // hidden layer
}

}  // namespace
}  // namespace veldrin::test::engine_blinking_tests
