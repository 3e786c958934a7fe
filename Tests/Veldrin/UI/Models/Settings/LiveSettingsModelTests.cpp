#include "Veldrin/UI/Models/Settings/LiveSettingsModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/SettingsSectionsFixture.h"

namespace veldrin::test::live_settings_model_tests {
namespace {

using Strings = std::vector<std::string>;

class LiveSettingsModelTests : public ::testing::Test, protected SettingsSectionsFixture {
  protected:
    LiveSettingsModelTests()
        : model({live, make(), script,
                 [this](const std::string& path) { revealed.push_back(path); }}) {}

    static Json device(const std::string& track, const std::string& name, int parameters) {
        Json params = Json::array();
        for (int i = 1; i <= parameters; ++i) params.push_back({{"name", "P" + std::to_string(i)}});
        return {{"type", "device"}, {"trackName", track}, {"name", name}, {"params", params}};
    }

    Strings revealed;
    LiveSettingsModel model;
};

TEST_F(LiveSettingsModelTests, TheScriptRowOffersInstallUpdateOrShow) {
    model.appeared();
    LiveSettingsModel::Shown shown = model.shown();
    EXPECT_EQ(shown.scriptText, "Not installed");
    EXPECT_EQ(shown.scriptButton, "Install");

    // The app carries no copy of the script: the failure in red, the state read again.
    model.pressScriptButton();
    shown = model.shown();
    EXPECT_EQ(shown.error, "Couldn't install it: No such file or directory");
    EXPECT_EQ(shown.scriptText, "Not installed");

    bundleScript();
    model.pressScriptButton();
    shown = model.shown();
    EXPECT_EQ(shown.error, std::nullopt) << "a success clears the failure";
    EXPECT_EQ(shown.scriptText, "Installed in Live's User Library");
    EXPECT_EQ(shown.scriptButton, "Show");
    EXPECT_EQ(files.contents(std::string(kScriptFolder) + "/Veldrin.py"), "# version 2\n");

    model.pressScriptButton();
    EXPECT_EQ(revealed, Strings{kScriptFolder});

    // A newer app: the state is read when the section is shown again, not before.
    bundleScript("# version 3\n");
    EXPECT_EQ(model.shown().scriptButton, "Show");
    model.disappeared();
    model.appeared();
    shown = model.shown();
    EXPECT_EQ(shown.scriptText, "An older version is installed");
    EXPECT_EQ(shown.scriptButton, "Update");
    model.pressScriptButton();
    EXPECT_EQ(model.shown().scriptButton, "Show");
    EXPECT_EQ(revealed.size(), 1u) << "Update installs, it shows nothing";
}

TEST_F(LiveSettingsModelTests, TheLinkIsUsedWhileShownAndOnceMorePerMapping) {
    model.appeared();
    model.appeared();
    EXPECT_EQ(live.users(), 1);
    model.disappeared();
    model.disappeared();
    EXPECT_EQ(live.users(), 0);

    model.appeared();
    model.mapDeviceParameters();
    model.mapDeviceParameters();
    model.disappeared();
    EXPECT_EQ(live.users(), 2) << "the mapped knobs keep the link";
}

TEST_F(LiveSettingsModelTests, WhatLiveHasSelectedShowsWhileConnected) {
    model.appeared();
    LiveSettingsModel::Shown shown = model.shown();
    EXPECT_EQ(shown.status, (SettingsStatus{StatusDot::off, "Waiting for Ableton Live"}));
    EXPECT_EQ(shown.selected, std::nullopt);

    liveReports({{"type", "device"},
                 {"trackName", "Drums"},
                 {"name", "Simpler"},
                 {"params", {{{"name", "Cutoff"}}, {{"name", "Res"}}}}});
    shown = model.shown();
    EXPECT_EQ(shown.status, (SettingsStatus{StatusDot::green, "Connected"}));
    EXPECT_EQ(shown.selected, "Drums · Simpler");
    EXPECT_EQ(shown.parameters, "1 Cutoff   2 Res");

    liveReports(device("Keys", "", 40));
    shown = model.shown();
    EXPECT_EQ(shown.selected, "Keys") << "no device name: the track alone";
    ASSERT_TRUE(shown.parameters);
    EXPECT_TRUE(shown.parameters->starts_with("1 P1   2 P2   3 P3")) << *shown.parameters;
    EXPECT_TRUE(shown.parameters->ends_with("   15 P15   16 P16")) << *shown.parameters;

    liveReports(device("Keys", "", 0));
    EXPECT_EQ(model.shown().parameters, std::nullopt);
}

TEST_F(LiveSettingsModelTests, ABankBecomesTheSelectedDevicesParameters) {
    LiveSettingsModel::Shown shown = model.shown();
    EXPECT_EQ(shown.controllerNames, (Strings{"Twister", "Pads", "Solo"}));
    EXPECT_EQ(shown.knobsText, "16 knobs: parameters 1–16");
    model.mapDeviceParameters();
    EXPECT_EQ(model.shown().done,
              "Midi Fighter Twister Bank 1: parameters 1–16 of whatever device is selected in "
              "Live.");
    const EncoderMapping& last = engine("Twister").config().mapping(15);
    EXPECT_EQ(last.kind, TargetKind::live);
    EXPECT_EQ(last.liveTurn, LiveTurn::parameter);
    EXPECT_EQ(last.liveParameter, 16);

    // Bank 4 chosen, then a controller of two banks: its second bank, the choice kept.
    model.chooseBank(3);
    EXPECT_FALSE(model.shown().done);
    model.chooseController("Pads");
    shown = model.shown();
    EXPECT_EQ(shown.bankTitles, (Strings{"Bank 1", "Bank 2"}));
    EXPECT_EQ(shown.bank, 1);
    EXPECT_EQ(shown.knobsText, "12 knobs: parameters 1–12");
    model.mapDeviceParameters();
    const ControlEngine& pads = engine("Pads");
    EXPECT_EQ(pads.config().mapping(16 + 11).liveParameter, 12);
    EXPECT_EQ(pads.config().mapping(16 + 12).kind, TargetKind::none) << "the pads stay";
    EXPECT_EQ(model.shown().done,
              "Pad Station Bank 2: parameters 1–12 of whatever device is selected in Live.");
    model.chooseController("Twister");
    EXPECT_EQ(model.shown().bank, 3);

    model.chooseController("Solo");
    EXPECT_TRUE(model.shown().bankTitles.empty());
}

TEST_F(LiveSettingsModelTests, WithOnlyThePluginTheDeviceSectionIsEmpty) {
    SettingsSectionsFixture pluginOnly;
    pluginOnly.make({controllerModel(pluginLayout())});
    LiveSettingsModel alone({pluginOnly.live, *pluginOnly.devices, pluginOnly.script, {}});
    EXPECT_FALSE(alone.shown().hasController);
    alone.mapDeviceParameters();
    EXPECT_EQ(pluginOnly.live.users(), 0);
}

}  // namespace
}  // namespace veldrin::test::live_settings_model_tests
