#include "Veldrin/UI/Models/Settings/LearnedButtonModel.h"

#include <gtest/gtest.h>

#include <string>

#include "Support/EngineFixture.h"

namespace veldrin::test::learned_button_model_tests {
namespace {

using Behavior = ShiftButton::Behavior;
using Which = LearnedButtonModel::Which;

class LearnedButtonModelTests : public ::testing::Test, protected EngineFixture {
  protected:
    // A side button's press and release: a control change on `channel`.
    void press(int channel, int number) {
        driver->offerButton({channel, number, false, true, false});
        driver->offerButton({channel, number, false, false, false});
    }

    ControlEngine& twister = make();
    LearnedButtonModel shift{twister, Which::shift};
    LearnedButtonModel meter{twister, Which::meter};
};

TEST_F(LearnedButtonModelTests, ALearnedPressBecomesTheButtonWithItsBehaviour) {
    auto shown = shift.shown();
    EXPECT_EQ(shown.value, "None");
    EXPECT_EQ(shown.learnTitle, "Learn\u2026");
    EXPECT_FALSE(shown.canClear);
    EXPECT_FALSE(shown.behavior) << "no Behavior picker without a button";
    EXPECT_FALSE(shown.isLearning);

    shift.learn();
    EXPECT_TRUE(shift.shown().isLearning);
    press(4, 8);
    shown = shift.shown();
    EXPECT_FALSE(shown.isLearning);
    EXPECT_EQ(shown.value, "Ch 4 \u00B7 CC 8");
    EXPECT_EQ(shown.learnTitle, "Learn Again\u2026");
    EXPECT_TRUE(shown.canClear);
    EXPECT_EQ(shown.behavior, Behavior::toggles);
    EXPECT_EQ(std::string(shift.behaviorTitles()[0]), "Each press toggles Shift");
    EXPECT_EQ(std::string(meter.behaviorTitles()[1]), "Meter view follows the button");
    EXPECT_EQ(meter.shown().value, "None") << "the other button is untouched";
}

TEST_F(LearnedButtonModelTests, LearningAgainKeepsTheBehaviour) {
    shift.learn();
    press(4, 8);
    shift.setBehavior(Behavior::follows);
    shift.learn();
    press(4, 10);
    EXPECT_EQ(shift.shown().value, "Ch 4 \u00B7 CC 10");
    EXPECT_EQ(shift.shown().behavior, Behavior::follows);
}

TEST_F(LearnedButtonModelTests, OnlyOneButtonIsLearnedAtATime) {
    shift.learn();
    meter.learn();
    EXPECT_FALSE(shift.shown().isLearning);
    EXPECT_TRUE(meter.shown().isLearning);
    meter.cancel();
    EXPECT_FALSE(meter.shown().isLearning);
    press(4, 8);
    EXPECT_EQ(meter.shown().value, "None") << "a press after Cancel is not learned";
}

TEST_F(LearnedButtonModelTests, ASideButtonOnTheSystemChannelWorksInEveryBank) {
    shift.learn();
    press(4, 8);
    struct Case {
        int channel;
        int number;
        bool isNote;
        bool switches;
    };
    for (const Case c :
         {Case{4, 14, false, true}, Case{4, 20, false, true}, Case{4, 26, false, true},
          Case{4, 9, false, false}, Case{5, 8, false, false}, Case{4, 8, true, false}}) {
        const bool before = engine->isShifted();
        driver->offerButton({c.channel, c.number, c.isNote, true, false});
        EXPECT_EQ(engine->isShifted() != before, c.switches)
            << "channel " << c.channel << (c.isNote ? " note " : " CC ") << c.number;
    }
}

TEST_F(LearnedButtonModelTests, ClearingIsAConfigurationChangeThatUndoBringsBack) {
    meter.learn();
    press(4, 11);
    scheduler.advance(2);
    int redraws = 0;
    const auto observers = meter.observe([&] { ++redraws; });
    meter.clear();
    EXPECT_GE(redraws, 1);
    EXPECT_EQ(meter.shown().value, "None");
    EXPECT_FALSE(meter.shown().behavior);
    engine->undo();
    EXPECT_EQ(meter.shown().value, "Ch 4 \u00B7 CC 11");
    EXPECT_EQ(meter.shown().behavior, Behavior::toggles);
}

}  // namespace
}  // namespace veldrin::test::learned_button_model_tests
