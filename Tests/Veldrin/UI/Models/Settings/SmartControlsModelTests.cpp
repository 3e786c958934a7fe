#include "Veldrin/UI/Models/Settings/SmartControlsModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/SettingsSectionsFixture.h"

namespace veldrin::test::smart_controls_model_tests {
namespace {

using Strings = std::vector<std::string>;

class SmartControlsModelTests : public ::testing::Test, protected SettingsSectionsFixture {
  protected:
    SmartControlsModelTests() : model(make(), virtualPort) {}

    SmartControlsModel model;
};

TEST_F(SmartControlsModelTests, TheFirstControllerIsChosenAndThePluginIsNeverOffered) {
    const SmartControlsModel::Shown shown = model.shown();
    ASSERT_TRUE(shown.hasController);
    EXPECT_EQ(shown.controllerTitles,
              (Strings{"Midi Fighter Twister", "Pad Station", "Eight Knobs"}));
    EXPECT_EQ(shown.controllerNames, (Strings{"Twister", "Pads", "Solo"}));
    EXPECT_EQ(shown.controller, 0);
    EXPECT_EQ(shown.bankTitles, (Strings{"Bank 1", "Bank 2", "Bank 3", "Bank 4"}));
    ASSERT_EQ(shown.startTitles.size(), 16u);
    EXPECT_EQ(shown.startTitles[0], "Knob 1");
    EXPECT_EQ(shown.summary, "Knob 1 to Knob 8");
    EXPECT_EQ(shown.setUpTitle, "Set Up 8 Knobs");
    EXPECT_TRUE(shown.canSetUp);
    EXPECT_FALSE(shown.done);

    model.chooseController("Gone");
    EXPECT_EQ(model.shown().controller, 0) << "a name no controller has shows the first";
    model.chooseController("Solo");
    EXPECT_TRUE(model.shown().bankTitles.empty()) << "one bank: no Bank menu";
}

TEST_F(SmartControlsModelTests, WithOnlyThePluginThereIsNothingToChoose) {
    SettingsSectionsFixture pluginOnly;
    pluginOnly.make({controllerModel(pluginLayout())});
    SmartControlsModel alone{*pluginOnly.devices, pluginOnly.virtualPort};
    EXPECT_FALSE(alone.shown().hasController);
    alone.setUp();
    EXPECT_FALSE(pluginOnly.virtualMidi.clientExists());
}

TEST_F(SmartControlsModelTests, FromTheTwelfthKnobFiveBecomeSmartControlsInOneUndoStep) {
    ControlEngine& twister = engine("Twister");
    model.chooseBank(1);
    model.chooseFirst(11);
    SmartControlsModel::Shown shown = model.shown();
    EXPECT_EQ(shown.summary, "Knob 12 to Knob 16");
    EXPECT_EQ(shown.setUpTitle, "Set Up 5 Knobs");

    const AppConfig before = twister.config();
    model.setUp();
    for (int n = 1; n <= 5; ++n) {
        const EncoderMapping& mapping = twister.config().mapping(16 + 10 + n);
        EXPECT_EQ(mapping.kind, TargetKind::midi) << n;
        EXPECT_EQ(mapping.name, "Smart " + std::to_string(n));
        EXPECT_EQ(mapping.midiChannel, 16);
        EXPECT_EQ(mapping.midiTurnCC, 101 + n);
        EXPECT_EQ(mapping.midiTurn, MIDITurnMode::absolute);
        EXPECT_EQ(mapping.midiPush, MIDIPushKind::none);
    }
    EXPECT_EQ(twister.config().mapping(16 + 10).kind, TargetKind::none) << "the knob before";
    EXPECT_TRUE(virtualMidi.clientExists()) << "the Veldrin port the knobs send on";
    EXPECT_EQ(model.shown().done,
              "Midi Fighter Twister: Knob 12 to Knob 16 are Smart 1–5. Now let the DAW learn them "
              "(below).");

    twister.undo();
    EXPECT_EQ(twister.config(), before);
}

TEST_F(SmartControlsModelTests, ChoicesBeyondAControllerAreHeldToItsLastBankAndControl) {
    model.chooseBank(3);
    model.chooseFirst(15);
    model.chooseController("Solo");
    SmartControlsModel::Shown shown = model.shown();
    EXPECT_EQ(shown.bank, 0);
    EXPECT_EQ(shown.first, 7);
    EXPECT_EQ(shown.summary, "Knob 8 to Knob 8");
    model.setUp();
    EXPECT_EQ(engine("Solo").config().mapping(7).name, "Smart 1");

    // Back on the Twister the stored choices hold again.
    model.chooseController("Twister");
    shown = model.shown();
    EXPECT_EQ(shown.bank, 3);
    EXPECT_EQ(shown.first, 15);
}

TEST_F(SmartControlsModelTests, PadsAreLeftOutAndABankOfPadsHasNoKnobs) {
    model.chooseController("Pads");
    model.chooseFirst(8);
    EXPECT_EQ(model.shown().setUpTitle, "Set Up 4 Knobs");

    model.chooseFirst(12);
    const SmartControlsModel::Shown shown = model.shown();
    EXPECT_EQ(shown.summary, "No knobs there");
    EXPECT_EQ(shown.setUpTitle, "Set Up 0 Knobs");
    EXPECT_FALSE(shown.canSetUp);
    const AppConfig before = engine("Pads").config();
    model.setUp();
    EXPECT_EQ(engine("Pads").config(), before);
    EXPECT_FALSE(model.shown().done);
}

TEST_F(SmartControlsModelTests, AnyChoiceClearsTheConfirmation) {
    const std::vector<std::function<void()>> choices{
        [&] { model.chooseController("Twister"); },
        [&] { model.chooseBank(0); },
        [&] { model.chooseFirst(0); },
    };
    for (const auto& choose : choices) {
        model.setUp();
        ASSERT_TRUE(model.shown().done);
        choose();
        EXPECT_FALSE(model.shown().done);
    }
}

TEST_F(SmartControlsModelTests, TwoControllersSendTheSameNumbers) {
    model.setUp();
    model.chooseController("Solo");
    model.setUp();
    for (const char* name : {"Twister", "Solo"}) {
        const EncoderMapping& first = engine(name).config().mapping(0);
        EXPECT_EQ(first.midiTurnCC, 102) << name;
        EXPECT_EQ(first.midiChannel, 16) << name;
    }
}

TEST(SmartControlsFooter, NamesTheNumbersAndChannel) {
    EXPECT_NE(SmartControlsModel::footer().find(
                  "(Smart 1–8: CC 102–109 on channel 16, on the Veldrin port)"),
              std::string::npos);
}

}  // namespace
}  // namespace veldrin::test::smart_controls_model_tests
