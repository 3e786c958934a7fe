#include "Veldrin/UI/Models/Settings/LPD8ProgramsModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Support/FakeLPD8.h"
#include "Support/ManualScheduler.h"

namespace veldrin::test::l_p_d8_programs_model_tests {
namespace {

using Tone = LPD8ProgramsModel::Tone;

class LPD8ProgramsModelTests : public ::testing::Test {
  protected:
    // Runs virtual time until the LPD8's run ends.
    void finish() {
        for (int i = 0; i < 200 && *hardware->isBusy; ++i) scheduler.advance(0.1);
        ASSERT_FALSE(*hardware->isBusy);
    }

    std::vector<std::string> values() const {
        std::vector<std::string> values;
        for (const auto& row : model.shown().programs) {
            values.push_back(row.value + (row.tone == Tone::warning ? " (orange)" : ""));
        }
        return values;
    }

    ManualScheduler scheduler;
    std::shared_ptr<LPD8Hardware> hardware = std::make_shared<LPD8Hardware>(scheduler);
    FakeLPD8 lpd8{*hardware, scheduler};
    LPD8ProgramsModel model{hardware};
};

TEST_F(LPD8ProgramsModelTests, ARowReadsTheProgramsChannelAndItsTogglePads) {
    const std::vector<std::pair<std::set<int>, std::string>> cases{
        {{}, "Channel 10 · pads momentary"},
        {{3}, "Channel 10 · pad 3 toggle"},
        {{3, 7}, "Channel 10 · pads 3, 7 toggle"},
    };
    for (const auto& [toggles, text] : cases) {
        const LPD8Hardware::Program program{2, programData(2, 9, toggles)};
        const auto row = LPD8ProgramsModel::programRow(2, &program);
        EXPECT_EQ(row.title, "Program 2");
        EXPECT_EQ(row.value, text);
        EXPECT_EQ(row.tone, toggles.empty() ? Tone::secondary : Tone::warning) << text;
    }
    EXPECT_EQ(LPD8ProgramsModel::programRow(4, nullptr).value, "\u2013");
}

TEST_F(LPD8ProgramsModelTests, ASilentLPD8IsReportedAfterFourWaitsAndLeavesEveryRowUnread) {
    model.appeared();
    EXPECT_TRUE(model.shown().isBusy);
    EXPECT_FALSE(model.shown().canReadAgain);
    scheduler.advance(5.9);
    EXPECT_TRUE(model.shown().isBusy) << "four waits of 1.5 s";
    scheduler.advance(0.2);
    const auto shown = model.shown();
    EXPECT_FALSE(shown.isBusy);
    EXPECT_EQ(shown.status, "The LPD8 didn't answer (is it plugged in?)");
    EXPECT_EQ(values(), std::vector<std::string>(4, "\u2013"));
    EXPECT_TRUE(shown.canReadAgain);
    EXPECT_FALSE(shown.canMakeMomentary);
}

TEST_F(LPD8ProgramsModelTests, ShowingAgainReadsOnlyWhenNothingIsKnownAndNothingRuns) {
    lpd8.programs = {{1, programData(1, 0)}, {2, programData(2, 9, {3, 7})}};
    lpd8.silent = {3, 4};
    model.appeared();
    model.appeared();  // the page shown again while the first read runs
    scheduler.advance(0.5);
    EXPECT_NE(model.shown().status, LPD8Hardware::kBusy) << "the running read is left alone";
    finish();
    EXPECT_EQ(lpd8.requests, (std::vector<std::string>{"read 1", "read 2", "read 3", "read 4"}));
    EXPECT_EQ(values(), (std::vector<std::string>{"Channel 1 · pads momentary",
                                                  "Channel 10 · pads 3, 7 toggle (orange)",
                                                  "\u2013", "\u2013"}));
    EXPECT_EQ(model.shown().status, LPD8Hardware::kNoAnswer)
        << "programs that answered show, the others stay unread";

    model.appeared();
    EXPECT_FALSE(model.shown().isBusy) << "programs already read are shown without reading";
    model.readAgain();
    EXPECT_TRUE(model.shown().isBusy);
    finish();
    EXPECT_EQ(lpd8.requests.size(), 8u);
}

TEST_F(LPD8ProgramsModelTests, MakingEveryPadMomentaryNeedsATogglePadAndAQuietLPD8) {
    for (int n = 1; n <= 4; ++n) lpd8.programs[n] = programData(n, 9);
    model.appeared();
    EXPECT_FALSE(model.shown().canMakeMomentary) << "nothing read yet";
    finish();
    EXPECT_FALSE(model.shown().canMakeMomentary) << "every pad is momentary";

    lpd8.programs[2] = programData(2, 9, {3});
    lpd8.programs[4] = programData(4, 9, {1, 8});
    model.readAgain();
    EXPECT_FALSE(model.shown().canMakeMomentary) << "disabled while busy";
    finish();
    ASSERT_TRUE(model.shown().canMakeMomentary);

    model.makeAllPadsMomentary();
    EXPECT_TRUE(model.shown().isBusy);
    finish();
    const auto shown = model.shown();
    EXPECT_EQ(shown.status, "Done: every pad is momentary now (2 programs changed).");
    EXPECT_EQ(values(), std::vector<std::string>(4, "Channel 10 · pads momentary"));
    EXPECT_FALSE(shown.canMakeMomentary);
}

TEST_F(LPD8ProgramsModelTests, TheHandlerHearsEveryChangeOfTheLPD8sState) {
    int redraws = 0;
    const auto observers = model.observe([&] { ++redraws; });
    lpd8.programs[1] = programData(1, 0);
    model.appeared();
    EXPECT_EQ(redraws, 1) << "busy";
    finish();
    EXPECT_GE(redraws, 4) << "a program read, the outcome and idle";
}

}  // namespace
}  // namespace veldrin::test::l_p_d8_programs_model_tests
