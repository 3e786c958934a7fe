#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Support/FakeShortcutRunner.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/Local/ShortcutTarget.h"

namespace veldrin::shortcut_target_tests {
namespace {

using test::FakeShortcutRunner;
using test::ManualScheduler;
using Output = ShortcutTarget::Output;

std::string text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

ShortcutRunner::Result success(std::string output) {
    return output;
}

ShortcutRunner::Result failure(std::string message) {
    return ShortcutRunner::RunError{std::move(message)};
}

// One target on a mapping, with everything it reports kept in order.
class ShortcutTargetTest : public ::testing::Test {
  protected:
    void make(ShortcutTarget::Runner runner = ShortcutTarget::Runner::shortcuts) {
        target = std::make_shared<ShortcutTarget>(mapping, runner, scheduler, scheduler, runner_);
        target->onExternalChange = [this](double level) { levels.push_back(level); };
        target->onIndicatorChange = [this](bool on) { leds.push_back(on); };
        target->onStatusChange = [this](std::optional<TargetStatus> status) {
            statuses.push_back(status);
        };
    }
    void startTarget(ShortcutTarget::Runner runner = ShortcutTarget::Runner::shortcuts) {
        make(runner);
        target->start();
    }
    std::string lastInput() const { return text(runner_.runs.back().input); }
    TargetStatus lastStatus() const { return statuses.back().value_or(TargetStatus{"<none>"}); }

    EncoderMapping mapping = [] {
        EncoderMapping m;
        m.id = 256 + 64 + 16 + 5;  // Shift layer, slot 85: bank 1, knob 21
        m.statusInterval = 0;
        return m;
    }();
    ManualScheduler scheduler;
    FakeShortcutRunner runner_;
    std::shared_ptr<ShortcutTarget> target;
    std::vector<double> levels;
    std::vector<bool> leds;
    std::vector<std::optional<TargetStatus>> statuses;
};

TEST_F(ShortcutTargetTest, FastTurnsAreCoalescedIntoOneMoreRunWithTheNewestValue) {
    mapping.turnShortcut = "Dim";
    startTarget();

    target->encoderChanged(0.40);
    ASSERT_EQ(runner_.runs.size(), 1u);
    EXPECT_EQ(
        lastInput(),
        R"({"bank":2,"delta":0,"event":"turn","knob":22,"on":false,"previous":40,"value":40})");
    EXPECT_EQ(runner_.runs.back().timeout, 20);
    for (double value : {0.41, 0.42, 0.43}) target->encoderChanged(value);
    EXPECT_EQ(runner_.runs.size(), 1u) << "one turn run at a time";

    runner_.finish(success(""));
    ASSERT_EQ(runner_.runs.size(), 1u);
    EXPECT_EQ(
        lastInput(),
        R"({"bank":2,"delta":3,"event":"turn","knob":22,"on":false,"previous":40,"value":43})");
    runner_.finish(success(""));
    EXPECT_TRUE(runner_.runs.empty());
}

TEST_F(ShortcutTargetTest, ATurnRunsLevelIsDroppedWhenTheKnobMovedMeanwhileButItsStateIsKept) {
    mapping.turnShortcut = "Dim";
    startTarget();
    target->encoderChanged(0.2);
    scheduler.advance(0.1);
    target->encoderChanged(0.3);
    runner_.finish(success("70 on"));
    EXPECT_TRUE(levels.empty());
    EXPECT_EQ(leds, (std::vector<bool>{false, true}));

    // The second run started after the last turn: its level shows.
    runner_.finish(success("30"));
    EXPECT_EQ(levels, (std::vector<double>{0.30}));
}

TEST_F(ShortcutTargetTest, AReportedLevelBecomesTheValueOfLaterPushes) {
    mapping.parameter = "Toggle";
    startTarget();
    target->pushChanged(true);
    EXPECT_EQ(lastInput(), R"({"bank":2,"event":"push","knob":22,"on":false})")
        << "no value while none is known";
    EXPECT_EQ(runner_.runs.back().timeout, 120);
    runner_.finish(success("75%\n"));
    EXPECT_EQ(levels, (std::vector<double>{0.75}));

    target->pushChanged(true);
    EXPECT_EQ(lastInput(), R"({"bank":2,"event":"push","knob":22,"on":false,"value":75})");
}

TEST_F(ShortcutTargetTest, APushLightsTheLedWhileItRunsUntilTheCommandReportsAState) {
    mapping.parameter = "Toggle";
    startTarget();
    target->pushChanged(false);
    EXPECT_TRUE(runner_.runs.empty()) << "a release does nothing";

    target->pushChanged(true);
    EXPECT_EQ(lastStatus(), TargetStatus::info("Running \u201CToggle\u201D\u2026"));
    target->pushChanged(true);
    EXPECT_EQ(runner_.runs.size(), 1u) << "a second press is dropped";
    EXPECT_EQ(lastStatus(), TargetStatus::info("\u201CToggle\u201D is already running"));
    runner_.finish(success("done"));
    EXPECT_EQ(leds, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(lastStatus(), TargetStatus::info("Push \u2192 \u201CToggle\u201D"));

    target->pushChanged(true);
    runner_.finish(success("off"));
    target->pushChanged(true);
    runner_.finish(success("on"));
    // Once a state was reported the LED shows only that.
    EXPECT_EQ(leds, (std::vector<bool>{false, true, false, true, false, true}));
}

TEST_F(ShortcutTargetTest, AFailedRunShowsItsMessageAndChangesNothing) {
    mapping.parameter = "Toggle";
    startTarget();
    target->pushChanged(true);
    runner_.finish(failure("error: no such file"));
    EXPECT_EQ(lastStatus(), TargetStatus::error("error: no such file"));
    target->pushChanged(true);
    runner_.finish(failure(""));
    EXPECT_EQ(lastStatus(), TargetStatus::error("\u201CToggle\u201D failed"));
    EXPECT_TRUE(levels.empty());
}

TEST_F(ShortcutTargetTest, AMappingWithNothingToRunSaysWhatToChooseAndNeverRuns) {
    for (auto [runner, message] :
         {std::pair{ShortcutTarget::Runner::shortcuts, "Choose a shortcut"},
          std::pair{ShortcutTarget::Runner::commands, "Enter a command"}}) {
        statuses.clear();
        leds.clear();
        mapping.parameter = "  \n";
        startTarget(runner);
        target->encoderChanged(0.5);
        target->pushChanged(true);
        scheduler.advance(30);
        EXPECT_EQ(lastStatus(), TargetStatus::error(message)) << message;
        EXPECT_EQ(leds, (std::vector<bool>{false})) << message;
        EXPECT_TRUE(runner_.runs.empty()) << message;
    }
}

TEST_F(ShortcutTargetTest, StatusRunsAtStartOnTheTimerAndAfterPushesAndSettledTurns) {
    mapping.parameter = "Toggle";
    mapping.turnShortcut = "Dim";
    mapping.statusShortcut = "Read";
    mapping.statusInterval = 5;
    startTarget();
    ASSERT_EQ(runner_.runs.size(), 1u);
    EXPECT_EQ(lastInput(), R"({"bank":2,"event":"status","knob":22,"on":false})");
    runner_.finish(success(R"({"Brightness":"60 %","Power":"off"})"));
    EXPECT_EQ(levels, (std::vector<double>{0.60}));
    EXPECT_EQ(lastStatus(),
              TargetStatus::info("Push \u2192 \u201CToggle\u201D \u00B7 Turn \u2192 "
                                 "\u201CDim\u201D \u00B7 Status \u2190 \u201CRead\u201D"));

    scheduler.advance(5);
    ASSERT_EQ(runner_.runs.size(), 1u) << "the timer polls";
    EXPECT_EQ(lastInput(), R"({"bank":2,"event":"status","knob":22,"on":false,"value":60})");
    runner_.finish(success(""));

    // A turn that settles asks for a status 0.3 s later, which is skipped within 1 s of the
    // turn; the next poll after that runs.
    target->encoderChanged(0.5);
    runner_.finish(success(""));
    scheduler.advance(0.3);
    EXPECT_TRUE(runner_.runs.empty());
    scheduler.advance(4.7);
    EXPECT_EQ(runner_.runs.size(), 1u);
    runner_.finish(success(""));

    target->pushChanged(true);
    runner_.finish(success(""));
    scheduler.advance(0.29);
    EXPECT_TRUE(runner_.runs.empty());
    scheduler.advance(0.01);
    EXPECT_EQ(runner_.runs.size(), 1u) << "a push asks for a status 0.3 s after it ends";
}

TEST_F(ShortcutTargetTest, StatusPollsComeAtMostOnceASecondWhateverTheInterval) {
    mapping.statusShortcut = "Read";
    mapping.statusInterval = 0.01;
    startTarget();
    runner_.finish(success(""));
    scheduler.advance(0.99);
    EXPECT_TRUE(runner_.runs.empty());
    scheduler.advance(0.01);
    EXPECT_EQ(runner_.runs.size(), 1u);
}

TEST_F(ShortcutTargetTest, WithoutAnIntervalTheStatusRunsOnlyAtStartAndAfterRuns) {
    mapping.statusShortcut = "Read";
    mapping.parameter = "Toggle";
    mapping.statusInterval = 0;
    startTarget();
    runner_.finish(success(""));
    scheduler.advance(60);
    EXPECT_TRUE(runner_.runs.empty());
    target->pushChanged(true);
    runner_.finish(success(""));
    scheduler.advance(0.3);
    EXPECT_EQ(runner_.runs.size(), 1u);
}

TEST_F(ShortcutTargetTest, StopCancelsTheRunsInFlightAndReportsNothingMore) {
    mapping.parameter = "Toggle";
    mapping.statusShortcut = "Read";
    mapping.statusInterval = 2;
    startTarget();
    target->pushChanged(true);
    ASSERT_EQ(runner_.runs.size(), 2u);
    const auto reported = statuses.size();
    target->stop();
    EXPECT_TRUE(runner_.runs[0].isCancelled());
    EXPECT_TRUE(runner_.runs[1].isCancelled());
    runner_.finish(success("100 on"));
    runner_.finish(success("100 on"));
    scheduler.advance(10);
    EXPECT_TRUE(runner_.runs.empty());
    EXPECT_EQ(statuses.size(), reported);
    EXPECT_TRUE(levels.empty());
}

TEST_F(ShortcutTargetTest, CommandsGetThePayloadAsVariablesAndLongLinesAreCutInTexts) {
    mapping.parameter = std::string(50, 'x');
    startTarget(ShortcutTarget::Runner::commands);
    EXPECT_EQ(lastStatus(),
              TargetStatus::info("Push \u2192 \u201C" + std::string(38, 'x') + "\u2026\u201D"));
    target->pushChanged(true);
    ASSERT_EQ(runner_.runs.size(), 1u);
    EXPECT_TRUE(runner_.runs[0].isCommand);
    EXPECT_EQ(runner_.runs[0].text, std::string(50, 'x')) << "the line runs uncut";
    EXPECT_EQ(runner_.runs[0].environment,
              (std::map<std::string, std::string>{{"VELDRIN_EVENT", "push"},
                                                  {"VELDRIN_ON", "0"},
                                                  {"VELDRIN_BANK", "2"},
                                                  {"VELDRIN_KNOB", "22"}}));
}

TEST_F(ShortcutTargetTest, TurnVariablesCarryASignedDelta) {
    mapping.turnShortcut = "dim";
    mapping.statusShortcut = "read";
    startTarget(ShortcutTarget::Runner::commands);
    runner_.finish(success("80"));
    target->encoderChanged(0.5);
    EXPECT_EQ(runner_.runs.back().environment.at("VELDRIN_VALUE"), "50");
    EXPECT_EQ(runner_.runs.back().environment.at("VELDRIN_PREVIOUS"), "80");
    EXPECT_EQ(runner_.runs.back().environment.at("VELDRIN_DELTA"), "-30");
}

TEST_F(ShortcutTargetTest, FortyCharactersAreShownWholeAndShortcutNamesAreNeverCut) {
    mapping.parameter = std::string(40, 'y');
    startTarget(ShortcutTarget::Runner::commands);
    EXPECT_EQ(lastStatus().text, "Push \u2192 \u201C" + std::string(40, 'y') + "\u201D");
    mapping.parameter = std::string(60, 'z');
    startTarget(ShortcutTarget::Runner::shortcuts);
    EXPECT_EQ(lastStatus().text, "Push \u2192 \u201C" + std::string(60, 'z') + "\u201D");
}

TEST(ShortcutTargetParseTests, ReadsLevelsAndStatesFromTextAndJson) {
    struct Case {
        const char* output;
        Output expected;
    };
    const Case cases[] = {
        {"  42\n", {42, {}}},
        {"75%", {75, {}}},
        {"150", {100, {}}},
        {"-5", {0, {}}},
        {"0.5", {0.5, {}}},
        {"playing, 30", {30, true}},
        {"50 60 on", {50, true}},
        {"50;off", {50, false}},
        {"OFF", {{}, false}},
        {"0x10", {16, {}}},
        {"1e1", {10, {}}},
        {"+7", {7, {}}},
        {"inf", {{}, {}}},
        {"nan 12", {12, {}}},
        {"1,5", {1, {}}},
        {"", {}},
        {"hello world", {}},
        {R"({"Brightness":"60 %","Power":"off"})", {60, false}},
        {R"({"value":true,"level":20,"state":1})", {20, true}},
        {R"({"on":"maybe","power":"yes"})", {{}, true}},
        {R"({"value":null,"brightness":[1],"level":"x"})", {}},
        {R"({"volume":80})", {}},
        {R"({"VALUE":"  12.5 "})", {12.5, {}}},
        {R"("42")", {}},   // a JSON string is read as text: "42" with quotes is no number
        {"[42, on]", {}},  // not JSON; brackets stay on the tokens
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortcutTarget::parse(c.output), c.expected) << "output: " << c.output;
    }
}

TEST(ShortcutTargetParseTests, NumbersAreReadTheSameWhateverTheLocaleSays) {
    // Decimal commas never make a number; the C locale's point always does.
    EXPECT_EQ(ShortcutTarget::parse("12.75"), (Output{12.75, {}}));
    EXPECT_EQ(ShortcutTarget::parse("12,75"), (Output{12, {}}));
}

}  // namespace
}  // namespace veldrin::shortcut_target_tests
