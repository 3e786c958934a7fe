#include "Veldrin/UI/Models/Settings/DAWSettingsModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/SettingsSectionsFixture.h"
#include "VeldrinCore/Targets/Mackie/MackiePackets.h"

namespace veldrin::test::d_a_w_settings_model_tests {
namespace {

using Bytes = std::vector<std::uint8_t>;

class DAWSettingsModelTests : public ::testing::Test, protected SettingsSectionsFixture {
  protected:
    // The bytes the main unit sent towards Logic Pro since the last call.
    Bytes mainUnitSent() {
        Bytes bytes;
        const MidiObjectRef source = mackie.port(0)->source();
        for (const auto& sent : mackieMidi.sentFromVirtualSources()) {
            if (sent.destination != source) continue;
            const auto more = mackiePackets::bytes(sent.words);
            bytes.insert(bytes.end(), more.begin(), more.end());
        }
        mackieMidi.clearVirtualSent();
        return bytes;
    }

    DAWSettingsModel model{mackie};
};

TEST_F(DAWSettingsModelTests, OpeningStartsTheEmulationForGood) {
    EXPECT_FALSE(mackieMidi.clientExists());
    model.appeared();
    EXPECT_TRUE(mackie.isStarted());
    EXPECT_EQ(mackie.portCount(), 1u);
    EXPECT_EQ(defaults.boolValue(MackieControl::kUsedKey), true) << "started at every launch";
}

TEST_F(DAWSettingsModelTests, TheDotAndTextFollowTheMainUnitAndEachExtender) {
    model.appeared();
    model.setExtenderCount(3);
    DAWSettingsModel::Shown shown = model.shown();
    EXPECT_EQ(shown.status, (SettingsStatus{StatusDot::off, "Waiting for the DAW"}));
    EXPECT_FALSE(shown.isOnline) << "track buttons disabled";
    EXPECT_TRUE(shown.trackLines.empty()) << "no V-Pot, cursor or track-name rows";

    logicNames(0, {"Kick"});
    logicNames(1, {});
    EXPECT_EQ(model.shown().status,
              (SettingsStatus{StatusDot::orange, "Connected; waiting for extender 2, 3"}));
    logicNames(2, {});
    logicNames(3, {});
    shown = model.shown();
    EXPECT_EQ(shown.status, (SettingsStatus{StatusDot::green, "Connected"}));
    EXPECT_TRUE(shown.isOnline);
}

TEST_F(DAWSettingsModelTests, ExtendersAddTracksPortsAndASecondSetUpParagraph) {
    model.appeared();
    DAWSettingsModel::Shown shown = model.shown();
    EXPECT_EQ(shown.extendersText, "None (8 tracks)");
    EXPECT_FALSE(shown.canRemoveExtender);
    EXPECT_TRUE(shown.canAddExtender);
    ASSERT_EQ(shown.setupSteps.size(), 1u);
    EXPECT_NE(shown.setupSteps[0].find("receive MIDI from and send MIDI to Veldrin MCU."),
              std::string::npos)
        << shown.setupSteps[0];

    model.setExtenderCount(2);
    shown = model.shown();
    EXPECT_EQ(shown.extendersText, "2 (24 tracks)");
    EXPECT_EQ(mackie.portCount(), 3u) << "the ports follow at once";
    ASSERT_EQ(shown.setupSteps.size(), 2u);
    EXPECT_NE(shown.setupSteps[1].find(
                  "left to right, the ports Veldrin MCU XT 1, Veldrin MCU XT 2 (tracks count"),
              std::string::npos)
        << shown.setupSteps[1];

    model.setExtenderCount(3);
    shown = model.shown();
    EXPECT_EQ(shown.extendersText, "3 (32 tracks)");
    EXPECT_FALSE(shown.canAddExtender);
    EXPECT_TRUE(shown.canRemoveExtender);
}

TEST_F(DAWSettingsModelTests, OnlineTheUnitsListTheirTracksAndTheVPotsFollowLogic) {
    model.appeared();
    model.setExtenderCount(1);
    logicNames(0, {"Kick", "", "Bass", "Vox"});
    logicNames(1, {"Pad"});
    DAWSettingsModel::Shown shown = model.shown();
    EXPECT_EQ(shown.trackLines,
              (std::vector<std::string>{"1 Kick   2 —   3 Bass   4 Vox   5 —   6 —   7 —   8 —",
                                        "9 Pad   10 —   11 —   12 —   13 —   14 —   15 —   16 —"}));
    EXPECT_STREQ(DAWSettingsModel::kVPotOptions[static_cast<std::size_t>(shown.vpotIndex)].title,
                 "Pan")
        << "before Logic Pro lights any assignment";

    logicLights(MackieSurface::Assignment::eq);
    shown = model.shown();
    EXPECT_STREQ(DAWSettingsModel::kVPotOptions[static_cast<std::size_t>(shown.vpotIndex)].title,
                 "EQ");
}

TEST_F(DAWSettingsModelTests, EachButtonPressesItsMackieButtonTowardsLogic) {
    model.appeared();
    logicNames(0, {});
    mainUnitSent();
    struct Case {
        const char* name;
        std::function<void()> press;
        std::uint8_t note;
    };
    const std::vector<Case> cases{
        {"the tracks before", [&] { model.navigate(DAWSettingsModel::Navigation::bankLeft); }, 46},
        {"the next tracks", [&] { model.navigate(DAWSettingsModel::Navigation::bankRight); }, 47},
        {"one track back", [&] { model.navigate(DAWSettingsModel::Navigation::channelLeft); }, 48},
        {"one track on", [&] { model.navigate(DAWSettingsModel::Navigation::channelRight); }, 49},
        {"V-Pots: Plug-in", [&] { model.assign(DAWSettingsModel::Assignment::plugin); }, 43},
        {"cursor up", [&] { model.cursor(DAWSettingsModel::Cursor::up); }, 96},
        {"cursor right", [&] { model.cursor(DAWSettingsModel::Cursor::right); }, 99},
        {"Name / Value", [&] { model.nameValue(); }, 52},
    };
    for (const Case& c : cases) {
        c.press();
        EXPECT_EQ(mainUnitSent(), (Bytes{0x90, c.note, 0x7F, 0x90, c.note, 0x00})) << c.name;
    }
}

}  // namespace
}  // namespace veldrin::test::d_a_w_settings_model_tests
