#include "Veldrin/UI/Models/Settings/OBSSettingsModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/SettingsSectionsFixture.h"

namespace veldrin::test::o_b_s_settings_model_tests {
namespace {

class OBSSettingsModelTests : public ::testing::Test, protected SettingsSectionsFixture {
  protected:
    OBSSettingsModelTests() : twister(madeEngine()) {}

    ControlEngine& madeEngine() {
        make();
        return engine("Twister");
    }

    const NetworkSettings& network() const { return twister.config().network; }

    ControlEngine& twister;
    OBSSettingsModel model{{twister, obs, &workspace}};
};

TEST_F(OBSSettingsModelTests, OBSInstalledButNotRunningOffersToOpenIt) {
    writeOBSOwnSettings(true, 4456, "from-obs");
    installOBS();
    model.appeared();
    webSockets.last->drop();
    const OBSSettingsModel::Shown shown = model.shown();
    EXPECT_EQ(shown.status, (SettingsStatus{StatusDot::off, "OBS isn't running"}));
    EXPECT_TRUE(shown.showsLaunchRow);
    EXPECT_FALSE(shown.showsServerOffHelp);
    EXPECT_EQ(shown.port, "");
    EXPECT_EQ(shown.portPlaceholder, "4456");
    EXPECT_EQ(shown.passwordPlaceholder, "From OBS's settings");

    model.openOBS();
    EXPECT_EQ(workspace.opened, std::vector<std::string>{OBSClient::kApplicationIdentifier});
}

TEST_F(OBSSettingsModelTests, WithoutOBSNeitherLaunchNorOwnSettings) {
    model.appeared();
    webSockets.last->drop();
    const OBSSettingsModel::Shown shown = model.shown();
    EXPECT_EQ(shown.status.text, "OBS isn't installed");
    EXPECT_FALSE(shown.showsLaunchRow);
    EXPECT_EQ(shown.portPlaceholder, "4455");
    EXPECT_EQ(shown.passwordPlaceholder, "None");
    model.openOBS();
    EXPECT_TRUE(workspace.opened.empty());
}

TEST_F(OBSSettingsModelTests, EachStateShowsItsRows) {
    // OBS's server is off: the explanation only.
    writeOBSOwnSettings(false, 4455, "");
    installOBS();
    model.appeared();
    OBSSettingsModel::Shown shown = model.shown();
    EXPECT_EQ(shown.status.text, "OBS's WebSocket server is off");
    EXPECT_TRUE(shown.showsServerOffHelp);
    EXPECT_FALSE(shown.showsLaunchRow);

    // A wrong password: the status row alone.
    writeOBSOwnSettings(true, 4455, "right");
    obsServer.password = "right";
    obs.setSettings({"", 0, "wrong"});
    obsServer.accept();
    obsServer.pump();
    shown = model.shown();
    EXPECT_EQ(shown.status, (SettingsStatus{StatusDot::off, "OBS refused the password"}));
    EXPECT_FALSE(shown.showsServerOffHelp);
    EXPECT_FALSE(shown.showsLaunchRow);

    obsServer.version = "29.0.2";
    obs.setSettings({"", 0, ""});
    obsServer.accept();
    obsServer.pump();
    EXPECT_EQ(model.shown().status, (SettingsStatus{StatusDot::green, "Connected to OBS 29.0.2"}));
}

TEST_F(OBSSettingsModelTests, TheClientIsUsedOnlyWhileShown) {
    model.appeared();
    model.appeared();
    EXPECT_EQ(obs.users(), 1);
    model.disappeared();
    model.disappeared();
    EXPECT_EQ(obs.users(), 0);
    {
        OBSSettingsModel gone{{twister, obs, &workspace}};
        gone.appeared();
        EXPECT_EQ(obs.users(), 1);
    }
    EXPECT_EQ(obs.users(), 0) << "a section going away while shown";
}

TEST_F(OBSSettingsModelTests, TheComputerIsStoredAsTyped) {
    model.setHost(" studio.local ");
    EXPECT_EQ(network().obsHost, " studio.local ");
    EXPECT_EQ(model.shown().host, " studio.local ");
    model.setHost("");
    EXPECT_EQ(network().obsHost, "");
}

TEST_F(OBSSettingsModelTests, APortIsStoredOnlyWithinRangeAndEmptyMeansNotSet) {
    struct Case {
        const char* typed;
        std::int64_t stored;  // after typing, starting from 4455
    };
    const std::vector<Case> cases{{"4456", 4456}, {"1", 1},        {"65535", 65535},
                                  {"", 0},        {"65536", 4455}, {"0", 4455},
                                  {"-1", 4455},   {"44a5", 4455},  {" 80", 4455},
                                  {"4.4", 4455},  {"1,000", 4455}, {"123456", 4455}};
    for (const Case& c : cases) {
        model.setPort("4455");
        model.setPort(c.typed);
        EXPECT_EQ(network().obsPort, c.stored) << "typed \"" << c.typed << "\"";
        EXPECT_EQ(model.shown().port, c.stored == 0 ? "" : std::to_string(c.stored)) << c.typed;
    }
}

TEST_F(OBSSettingsModelTests, EachEditIsOneUndoableChangeAndAnUnchangedOneNone) {
    model.setPort("4456");
    model.setPort("4456");
    model.setPort("x");
    twister.undo();
    EXPECT_EQ(network().obsPort, 0);
    EXPECT_FALSE(twister.canUndo());
}

}  // namespace
}  // namespace veldrin::test::o_b_s_settings_model_tests
