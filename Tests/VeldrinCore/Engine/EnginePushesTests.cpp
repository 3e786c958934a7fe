#include <gtest/gtest.h>

#include <functional>

#include "Support/EngineFixture.h"
#include "VeldrinCore/Engine/EngineActivity.h"

namespace veldrin::test::engine_pushes_tests {
namespace {

using Edit = std::function<void(EncoderMapping&)>;

struct PushFixture : EngineFixture {
    ControlEngine& start(const std::vector<std::pair<int, Edit>>& edits) {
        AppConfig config;
        for (const auto& [id, edit] : edits) {
            EncoderMapping mapping = config.mapping(id);
            edit(mapping);
            config.setMapping(mapping);
        }
        auto& made = make(config);
        scheduler.advance(1.0);
        driver->clearCalls();
        for (const auto& built : targets.built) {
            if (auto t = std::dynamic_pointer_cast<RecordingTarget>(built.target)) t->clearCalls();
        }
        return made;
    }
    void push(int slot, bool isOn) { driver->send(ControllerEvent::Pushed{slot, isOn}); }
    std::vector<std::string> calls(int id) { return targets.last(id)->takeCalls(); }
    std::optional<std::string> text() const {
        return engine->activity() ? engine->activity()->gestureText : std::nullopt;
    }
};

TEST(EnginePushes, APressRepeatFiresAtTheRepeatTimesUntilTheRelease) {
    PushFixture f;
    auto& engine = f.start({{5, [](EncoderMapping& m) {
                                 m.kind = TargetKind::systemVolume;
                                 m.pressAction = GestureAction::stepLevel(0.1);
                             }}});
    std::vector<double> times;
    auto c =
        engine.activityChanges.connect([&](const auto&) { times.push_back(f.scheduler.now()); });
    const double start = f.scheduler.now();
    f.push(5, true);
    f.scheduler.advance(0.95);
    f.push(5, false);
    f.scheduler.advance(2.0);
    ASSERT_EQ(times.size(), 6u);
    const std::vector<double> expected{0, 0.45, 0.56, 0.67, 0.78, 0.89};
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i] - start, expected[i], 1e-6);
}

TEST(EnginePushes, LongPressAndTapFollowTheHoldTime) {
    PushFixture f;
    auto& engine = f.start({{5, [](EncoderMapping& m) {
                                 m.kind = TargetKind::systemVolume;
                                 m.longPress = GestureAction::setLevel(0.25);
                             }}});
    f.push(5, true);
    f.scheduler.advance(0.49);
    EXPECT_TRUE(f.calls(5).empty());
    f.scheduler.advance(0.11);
    EXPECT_EQ(f.calls(5), (std::vector<std::string>{"encoderChanged 0.25"}));
    EXPECT_EQ(f.text(), "Set to 25%");
    f.push(5, false);
    EXPECT_TRUE(f.calls(5).empty());

    f.push(5, true);
    f.scheduler.advance(0.2);
    f.push(5, false);
    EXPECT_EQ(f.calls(5), (std::vector<std::string>{"pushChanged true", "pushChanged false"}));
    EXPECT_EQ(engine.activity()->kind, KnobActivity::Kind::push);
}

TEST(EnginePushes, ADoublePressWaitsPointThreeSecondsForTheSecondPress) {
    PushFixture f;
    f.start({{5, [](EncoderMapping& m) {
                  m.kind = TargetKind::systemVolume;
                  m.doublePress = GestureAction::setLevel(1.0);
                  m.longPress = GestureAction::setLevel(0.0);
              }}});
    f.push(5, true);
    f.push(5, false);
    f.scheduler.advance(0.29);
    EXPECT_TRUE(f.calls(5).empty());
    f.scheduler.advance(0.02);
    EXPECT_EQ(f.calls(5), (std::vector<std::string>{"pushChanged true", "pushChanged false"}));

    f.push(5, true);
    f.push(5, false);
    f.scheduler.advance(0.1);
    f.push(5, true);
    f.scheduler.advance(0.6);  // no long press during the second press
    f.push(5, false);
    f.scheduler.advance(1.0);
    EXPECT_EQ(f.calls(5), (std::vector<std::string>{"encoderChanged 1"}));
}

TEST(EnginePushes, TheShiftPreviewShowsTheOtherLayerAfterPointThreeSeconds) {
    PushFixture f;
    auto& engine = f.start({{5,
                             [](EncoderMapping& m) {
                                 m.kind = TargetKind::systemVolume;
                                 m.pushTurn = PushTurnAction::alternate;
                             }},
                            {261, [](EncoderMapping& m) { m.kind = TargetKind::obs; }}});
    f.push(5, true);
    f.scheduler.advance(0.29);
    EXPECT_EQ(engine.activeID(5), 5);
    f.scheduler.advance(0.02);
    EXPECT_EQ(engine.activeID(5), 261);
    EXPECT_EQ(f.text(), "Shift");
    EXPECT_EQ(engine.activity()->slot, 261);
    f.push(5, false);
    EXPECT_EQ(engine.activeID(5), 5);
    EXPECT_TRUE(engine.turns().settling(5));
    EXPECT_TRUE(f.calls(5).empty());  // held 0.3 s or more: no tap
}

TEST(EnginePushes, TheShiftControlReportsItsState) {
    PushFixture f;
    auto& engine = f.start({{5, [](EncoderMapping& m) {
                                 m.kind = TargetKind::shift;
                                 m.shiftHolds = true;
                             }}});
    f.push(5, true);
    EXPECT_TRUE(engine.isShifted());
    EXPECT_EQ(f.text(), "Shift On");
    const auto serial = engine.activityReporter().serial();
    f.push(5, false);
    EXPECT_FALSE(engine.isShifted());
    EXPECT_EQ(engine.activityReporter().serial(), serial + 1);  // only the Shift event itself
}

TEST(EnginePushes, CommandsReportRunningAndTheirOutcome) {
    PushFixture f;
    f.start({{5, [](EncoderMapping& m) {
                  m.kind = TargetKind::systemVolume;
                  m.pressAction = GestureAction::runCommand(" say hi ");
              }}});
    f.push(5, true);
    EXPECT_EQ(f.text(), "Running…");
    ASSERT_EQ(f.shortcuts.runs.size(), 1u);
    EXPECT_EQ(f.shortcuts.runs[0].text, " say hi ");
    EXPECT_EQ(f.shortcuts.runs[0].environment,
              (std::map<std::string, std::string>{{"VELDRIN_EVENT", "wheel"}}));
    EXPECT_EQ(f.shortcuts.runs[0].timeout, 120.0);
    f.shortcuts.finish(std::string("lots of output"));
    EXPECT_EQ(f.text(), "Ran the command");

    for (const auto& [message, expected] :
         {std::pair<std::string, std::string>{"", "The command failed"}, {"exit 2", "exit 2"}}) {
        f.push(5, false);
        f.push(5, true);
        f.shortcuts.finish(ShortcutRunner::RunError{message});
        EXPECT_EQ(f.text(), expected);
    }
}

TEST(EnginePushes, AnAppThatCannotOpenIsReported) {
    PushFixture f;
    f.start({{5, [](EncoderMapping& m) {
                  m.kind = TargetKind::systemVolume;
                  m.pressAction = GestureAction::openApp("org.example.Editor");
              }}});
    f.push(5, true);
    EXPECT_EQ(f.text(), "App not found");
    f.workspace.names["org.example.Editor"] = "Editor";
    f.push(5, false);
    f.push(5, true);
    EXPECT_EQ(f.text(), "Opening Editor");
    f.workspace.answer(false);
    EXPECT_EQ(f.text(), "Couldn't open Editor");
}

TEST(EnginePushes, ACompletionAfterTheEngineIsGoneReportsNothing) {
    PushFixture f;
    f.start({{5, [](EncoderMapping& m) {
                  m.kind = TargetKind::systemVolume;
                  m.pressAction = GestureAction::runShortcut("Lights");
              }}});
    f.push(5, true);
    f.engine.reset();
    EXPECT_TRUE(f.shortcuts.finish(std::string()));
}

TEST(EnginePushes, ASoloPressActsOnceInEveryPushMode) {
    for (const auto mode : {PushMode::ccHold, PushMode::ccToggle, PushMode::noteToggle}) {
        PushFixture f;
        auto& engine = f.start({{5, [mode](EncoderMapping& m) {
                                     m.kind = TargetKind::systemVolume;
                                     m.pushMode = mode;
                                 }}});
        const auto serial = engine.activityReporter().serial();
        f.driver->send(ControllerEvent::SoloPressed{5});
        EXPECT_EQ(f.calls(5), (std::vector<std::string>{"pushChanged true", "pushChanged false"}))
            << static_cast<int>(mode);
        EXPECT_EQ(engine.activityReporter().serial(), serial + 1);
    }
}

TEST(EnginePushes, ALockedToggleControlFollowsItsMessagesWithoutItsTarget) {
    PushFixture f;
    auto& engine = f.start({{5, [](EncoderMapping& m) {
                                 m.pushMode = PushMode::ccToggle;
                                 m.lock();
                             }}});
    f.push(5, true);
    EXPECT_EQ(engine.layerFeedback().indicator(5), true);
    EXPECT_EQ(engine.activity()->switchOn, true);
    f.push(5, false);
    EXPECT_EQ(engine.layerFeedback().indicator(5), false);
}

}  // namespace
}  // namespace veldrin::test::engine_pushes_tests
