#include <gtest/gtest.h>

#include <functional>

#include "Support/EngineFixture.h"
#include "Support/FaderLayout.h"
#include "VeldrinCore/Engine/EngineActivity.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineFeedback.h"
#include "VeldrinCore/Engine/EngineTurns.h"

namespace veldrin::test::engine_turns_tests {
namespace {

using Edit = std::function<void(EncoderMapping&)>;

// An engine whose configuration has the given mappings, with the driver's record cleared.
struct TurnFixture : EngineFixture {
    ControlEngine& start(const std::vector<std::pair<int, Edit>>& edits,
                         ControllerLayout layout = ControllerLayout::twister()) {
        AppConfig config;
        for (const auto& [id, edit] : edits) {
            EncoderMapping mapping = config.mapping(id);
            edit(mapping);
            config.setMapping(mapping);
        }
        auto& made = make(config, true, std::move(layout));
        scheduler.advance(1.0);
        driver->clearCalls();
        return made;
    }
    void turn(int slot, std::uint8_t raw) { driver->send(ControllerEvent::Turned{slot, raw}); }
    std::vector<std::string> targetCalls(int id) { return targets.last(id)->takeCalls(); }
};

Edit kind(TargetKind k) {
    return [k](EncoderMapping& m) { m.kind = k; };
}

TEST(EngineTurns, ADirectTurnReachesTheTargetAtOnceWithoutARingOrSync) {
    TurnFixture f;
    auto& engine = f.start({{5, kind(TargetKind::systemVolume)}});
    f.targetCalls(5);
    f.turn(5, 64);
    EXPECT_EQ(engine.layerFeedback().value(5), 64);
    EXPECT_TRUE(engine.layerFeedback().isValueKnown(5));
    EXPECT_EQ(f.targetCalls(5), (std::vector<std::string>{"encoderChanged 0.503937"}));
    EXPECT_TRUE(f.driver->takeCalls().empty());
    EXPECT_FALSE(engine.turns().hasPendingSync(5));
    ASSERT_TRUE(engine.activity());
    EXPECT_EQ(engine.activity()->kind, KnobActivity::Kind::turn);
    EXPECT_EQ(engine.activity()->slot, 5);
}

TEST(EngineTurns, TheTouchHighlightLastsPointSevenSecondsAfterTheLastTouch) {
    TurnFixture f;
    auto& engine = f.start({});
    f.turn(3, 10);
    EXPECT_EQ(*engine.touchedSlot(), 3);
    f.scheduler.advance(0.5);
    f.turn(3, 11);
    f.scheduler.advance(0.69);
    EXPECT_EQ(*engine.touchedSlot(), 3);
    f.scheduler.advance(0.02);
    EXPECT_EQ(*engine.touchedSlot(), std::nullopt);
}

TEST(EngineTurns, ASettlingWindowSmoothsTurnsAndSyncsTheRingAfterAPause) {
    TurnFixture f;
    auto& engine =
        f.start({{5, kind(TargetKind::systemVolume)}, {261, kind(TargetKind::systemVolume)}});
    const auto& feedback = engine.layerFeedback();
    f.turn(5, 64);  // the encoder stands at 64
    f.targets.last(261)->fireExternalChange(70.0 / 127);
    f.scheduler.advance(1);
    // Shift brings the ring to the Shift layer's 70 and opens the window.
    engine.banks().setShifted(true);
    f.targetCalls(261);
    f.driver->clearCalls();

    // The encoder answers from the re-sent 70 and moved down by 6.
    f.turn(5, 64);
    EXPECT_EQ(feedback.value(261), 64);
    EXPECT_TRUE(f.driver->takeCalls().empty());  // 64 is the raw value: no correction
    f.scheduler.advance(0.05);
    f.turn(5, 65);  // restarts the sync
    f.scheduler.advance(0.079);
    EXPECT_TRUE(f.driver->takeCalls().empty());
    f.scheduler.advance(0.002);
    EXPECT_EQ(f.driver->takeCalls(), (std::vector<std::string>{"ring 261 65 active"}));
    EXPECT_FALSE(engine.turns().settling(5));
    EXPECT_FALSE(engine.turns().hasPendingSync(5));
}

TEST(EngineTurns, AnExpiredSettlingWindowTakesTheRawValue) {
    TurnFixture f;
    auto& engine =
        f.start({{5, kind(TargetKind::systemVolume)}, {261, kind(TargetKind::systemVolume)}});
    const auto& feedback = engine.layerFeedback();
    f.turn(5, 20);
    f.targets.last(261)->fireExternalChange(100.0 / 127);
    f.scheduler.advance(1);
    engine.banks().setShifted(true);  // a window of 2 s
    // Turns every 0.05 s keep postponing the sync that would close the window early.
    for (int i = 0; i < 39; ++i) {
        f.scheduler.advance(0.05);
        f.turn(5, 20);
    }
    ASSERT_TRUE(engine.turns().settling(5));
    f.scheduler.advance(0.06);  // past the window's end, before the sync
    f.turn(5, 30);
    EXPECT_EQ(feedback.value(261), 30);
    EXPECT_FALSE(engine.turns().settling(5));
}

TEST(EngineTurns, AControlThatTurnsNothingHasItsRingEmptiedAgainAfterAQuarterSecond) {
    TurnFixture f;
    auto& engine = f.start({{5, [](EncoderMapping& m) {
                                 m.kind = TargetKind::obs;
                                 m.obsTurn = OBSTurn::none;
                             }}});
    const auto serial = engine.activityReporter().serial();
    f.targets.last(5)->clearCalls();
    f.turn(5, 90);
    EXPECT_EQ(f.driver->takeCalls(), (std::vector<std::string>{"ring 5 0 active"}));
    f.scheduler.advance(0.2);
    f.turn(5, 91);
    f.driver->clearCalls();
    f.scheduler.advance(0.24);
    EXPECT_TRUE(f.driver->takeCalls().empty());
    f.scheduler.advance(0.02);
    EXPECT_EQ(f.driver->takeCalls(), (std::vector<std::string>{"ring 5 0 active"}));
    EXPECT_TRUE(f.targets.last(5)->calls().empty());
    EXPECT_EQ(engine.activityReporter().serial(), serial);
}

Edit hueColor() {
    return [](EncoderMapping& m) {
        m.kind = TargetKind::hueLight;
        m.hueControl = HueControl::color;
    };
}

TEST(EngineTurns, AWrappingControlJumpsToTheOtherEndAndResendsItsRingTwentyTimes) {
    for (const auto& [raw, wrapped, level] :
         {std::tuple<int, int, std::string>{127, 1, "encoderChanged 1"},
          {0, 126, "encoderChanged 0"}}) {
        TurnFixture f;
        auto& engine = f.start({{5, hueColor()}});
        f.targetCalls(5);
        f.turn(5, static_cast<std::uint8_t>(raw));
        EXPECT_EQ(f.targetCalls(5), (std::vector<std::string>{level}));
        EXPECT_EQ(engine.layerFeedback().value(5), wrapped);
        const std::string ring = "ring 5 " + std::to_string(wrapped) + " active";
        EXPECT_EQ(f.driver->takeCalls(), (std::vector<std::string>{ring}));
        f.scheduler.advance(0.149);
        EXPECT_TRUE(f.driver->takeCalls().empty());
        f.scheduler.advance(3.0);
        EXPECT_EQ(f.driver->takeCalls(), std::vector<std::string>(20, ring));
        f.scheduler.advance(3.0);
        EXPECT_TRUE(f.driver->takeCalls().empty());
    }
}

TEST(EngineTurns, TurningOnStopsTheWrapResends) {
    TurnFixture f;
    f.start({{5, hueColor()}});
    f.turn(5, 127);
    f.scheduler.advance(0.3);  // two re-sends
    f.turn(5, 3);
    f.driver->clearCalls();
    f.scheduler.advance(3.0);
    EXPECT_TRUE(f.driver->takeCalls().empty());
}

TEST(EngineTurns, AFaderTakesOverWithinTwoOrByCrossingTheEnginesValue) {
    TurnFixture f;
    auto& engine = f.start({{5, kind(TargetKind::systemVolume)}}, twisterWithFaders());
    const auto& feedback = engine.layerFeedback();
    f.targets.last(5)->fireExternalChange(100.0 / 127.0);
    f.targetCalls(5);
    f.driver->clearCalls();

    f.turn(5, 20);
    EXPECT_EQ(engine.activity()->gestureText, "Move up to take over");
    EXPECT_DOUBLE_EQ(*engine.activity()->gestureLevel, 100.0 / 127.0);
    EXPECT_TRUE(f.targetCalls(5).empty());
    EXPECT_EQ(feedback.value(5), 100);
    f.turn(5, 97);  // three away: still waiting
    EXPECT_TRUE(f.targetCalls(5).empty());
    f.turn(5, 98);  // within two
    EXPECT_EQ(f.targetCalls(5).size(), 1u);
    EXPECT_EQ(f.driver->takeCalls(), (std::vector<std::string>{"ring 5 98 active"}));

    // A change from outside releases the fader; it must catch the new value again.
    f.scheduler.advance(1.0);
    f.targets.last(5)->fireExternalChange(40.0 / 127.0);
    f.turn(5, 110);
    EXPECT_EQ(engine.activity()->gestureText, "Move down to take over");
    f.turn(5, 30);  // crosses 40
    EXPECT_EQ(feedback.value(5), 30);
}

TEST(EngineTurns, AFaderOnAnUnknownValueCatchesAtOnce) {
    TurnFixture f;
    auto& engine = f.start({{5, kind(TargetKind::systemVolume)}}, twisterWithFaders());
    f.targetCalls(5);
    f.turn(5, 10);
    EXPECT_EQ(engine.layerFeedback().value(5), 10);
    EXPECT_EQ(f.targetCalls(5).size(), 1u);
}

TEST(EngineTurns, AFinePushTurnMovesAQuarterAsFarAndResyncsAtTheRelease) {
    TurnFixture f;
    auto& engine = f.start({{5, [](EncoderMapping& m) {
                                 m.kind = TargetKind::systemVolume;
                                 m.pushTurn = PushTurnAction::fine;
                             }}});
    const auto& feedback = engine.layerFeedback();
    f.turn(5, 64);
    f.driver->send(ControllerEvent::Pushed{5, true});
    f.targetCalls(5);
    f.driver->clearCalls();

    f.turn(5, 68);
    const double expected = 64.0 / 127.0 + 4.0 / 127.0 * 0.25;
    const auto calls = f.targetCalls(5);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(std::stod(calls[0].substr(15)), expected, 1e-5);
    EXPECT_EQ(feedback.value(5), 65);  // MIDIValue.cc(0.5079)
    EXPECT_EQ(f.driver->takeCalls(), (std::vector<std::string>{"ring 5 65 active"}));

    f.driver->send(ControllerEvent::Pushed{5, false});
    EXPECT_EQ(f.driver->takeCalls().front(), "ring 5 65 active");
    ASSERT_TRUE(engine.turns().settling(5));
    EXPECT_DOUBLE_EQ(engine.turns().settling(5)->until, f.scheduler.now() + 2.0);
    EXPECT_TRUE(f.targetCalls(5).empty());  // a turned hold is no tap
}

TEST(EngineTurns, ATurnOnTheHardwareShiftChannelOnlyMarksASlotWithoutShiftLayer) {
    TurnFixture f;
    auto& engine = f.start({{5, kind(TargetKind::systemVolume)}});
    f.driver->send(ControllerEvent::TurnedShifted{5, 40});
    EXPECT_EQ(*engine.touchedSlot(), 5);
    EXPECT_FALSE(engine.layerFeedback().isValueKnown(261));

    TurnFixture g;
    auto& shifted = g.start({{5, kind(TargetKind::systemVolume)}, {261, kind(TargetKind::obs)}});
    g.targetCalls(261);
    g.driver->send(ControllerEvent::TurnedShifted{5, 40});
    EXPECT_EQ(shifted.layerFeedback().value(261), 40);
    EXPECT_EQ(g.targetCalls(261).size(), 1u);
    EXPECT_EQ(shifted.activity()->slot, 261);
}

TEST(EngineTurns, RelativeStepsKeepTheFractionRoundHalvesAwayAndWrapOrClamp) {
    struct Case {
        Edit edit;
        std::uint8_t start;
        std::vector<double> steps;
        std::vector<int> values;
        std::vector<bool> sent;
    };
    const std::vector<Case> cases{
        {kind(TargetKind::systemVolume), 10, {0.4, 0.4, 0.4}, {10, 11, 11}, {false, true, false}},
        {hueColor(), 126, {2.0}, {1}, {true}},
        {hueColor(), 0, {-1.0}, {126}, {true}},
        {hueColor(), 126, {0.6}, {127}, {true}},
        {kind(TargetKind::systemVolume), 127, {5.0}, {127}, {false}},
        {kind(TargetKind::systemVolume), 9, {0.5}, {10}, {true}},
    };
    for (const auto& c : cases) {
        TurnFixture f;
        auto& engine = f.start({{5, c.edit}});
        const auto& feedback = engine.layerFeedback();
        f.targets.last(5)->fireExternalChange(c.start / 127.0);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            f.targetCalls(5);
            f.driver->clearCalls();
            const auto serial = engine.activityReporter().serial();
            f.driver->send(ControllerEvent::Stepped{5, c.steps[i]});
            EXPECT_EQ(feedback.value(5), c.values[i]) << i;
            EXPECT_EQ(!f.targetCalls(5).empty(), c.sent[i]) << i;
            EXPECT_EQ(engine.activityReporter().serial(),
                      serial + 1);  // reported even against the end stop
        }
    }
}

TEST(EngineTurns, AStepStartsFromAValueThatChangedElsewhere) {
    TurnFixture f;
    auto& engine = f.start({{5, kind(TargetKind::systemVolume)}});
    const auto& feedback = engine.layerFeedback();
    f.targets.last(5)->fireExternalChange(10.0 / 127.0);
    f.driver->send(ControllerEvent::Stepped{5, 0.8});
    EXPECT_EQ(feedback.value(5), 11);
    f.scheduler.advance(1.0);  // past the guard that drops reports right after a hand turn
    f.targets.last(5)->fireExternalChange(50.0 / 127.0);
    f.driver->send(ControllerEvent::Stepped{5, 0.4});
    EXPECT_EQ(feedback.value(5), 50);
    f.driver->send(ControllerEvent::Stepped{5, 0.6});  // the kept 0.4 and 0.6 make one
    EXPECT_EQ(feedback.value(5), 51);
}

TEST(EngineTurns, ANonFiniteStepChangesNothing) {
    TurnFixture f;
    auto& engine = f.start({{5, kind(TargetKind::systemVolume)}});
    f.targets.last(5)->fireExternalChange(20.0 / 127);
    f.targetCalls(5);
    for (double delta : {std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity(), -1e300 * 1e300}) {
        f.driver->send(ControllerEvent::Stepped{5, delta});
    }
    EXPECT_EQ(engine.layerFeedback().value(5), 20);
    EXPECT_TRUE(f.targetCalls(5).empty());
}

TEST(EngineTurns, SyncsScheduledWithinTheDelayRunOnceAfterTheLast) {
    TurnFixture f;
    auto& engine =
        f.start({{3, kind(TargetKind::systemVolume)}, {259, kind(TargetKind::systemVolume)}});
    f.turn(3, 40);
    f.targets.last(259)->fireExternalChange(40.0 / 127);
    f.scheduler.advance(1);
    engine.banks().setShifted(true);  // opens a window and schedules its sync
    f.driver->clearCalls();
    f.scheduler.advance(0.05);
    engine.turns().scheduleSync(3);
    f.scheduler.advance(0.079);
    EXPECT_TRUE(f.driver->takeCalls().empty());
    f.scheduler.advance(0.002);
    EXPECT_EQ(f.driver->takeCalls(), (std::vector<std::string>{"ring 259 40 active"}));
}

TEST(EngineTurns, UIRefreshesComeAtMostOncePerTwentiethOfASecond) {
    TurnFixture f;
    auto& engine = f.start({{5, kind(TargetKind::systemVolume)}});
    int refreshes = 0;
    auto connection = engine.changed.connect([&] { ++refreshes; });
    for (int i = 0; i < 100; ++i) f.turn(5, static_cast<std::uint8_t>(i));
    f.scheduler.advance(0.049);
    EXPECT_EQ(refreshes, 0);
    f.scheduler.advance(0.002);
    EXPECT_EQ(refreshes, 1);
}

TEST(EngineTurns, ATargetReportRightAfterAHandTurnIsDropped) {
    TurnFixture f;
    auto& engine = f.start({{5, kind(TargetKind::systemVolume)}});
    f.turn(5, 64);
    f.scheduler.advance(0.2);
    f.targets.last(5)->fireExternalChange(0.0);
    EXPECT_EQ(engine.layerFeedback().value(5), 64);
    f.scheduler.advance(0.1);
    f.targets.last(5)->fireExternalChange(0.0);
    EXPECT_EQ(engine.layerFeedback().value(5), 0);
}

}  // namespace
}  // namespace veldrin::test::engine_turns_tests
