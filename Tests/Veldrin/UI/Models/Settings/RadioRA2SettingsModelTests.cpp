#include "Veldrin/UI/Models/Settings/RadioRA2SettingsModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/SettingsSectionsFixture.h"

namespace veldrin::test::radio_r_a2_settings_model_tests {
namespace {

constexpr const char* kProject = R"(<Project><Area Name="Den">
  <Output IntegrationID="5" Name="Lamp"/><Output IntegrationID="6" Name="Blind" OutputType="SHADE"/>
  <Device IntegrationID="12" Name="Entry Keypad">
    <Component ComponentType="BUTTON" ComponentNumber="1"><Button Engraving="Dinner"/></Component>
    <Component ComponentType="BUTTON" ComponentNumber="2"><Button Engraving="Off"/></Component>
    <Component ComponentType="BUTTON" ComponentNumber="3"><Button/></Component>
  </Device></Area></Project>)";

class RadioRA2SettingsModelTests : public ::testing::Test, protected SettingsSectionsFixture {
  protected:
    RadioRA2SettingsModelTests() : twister(madeEngine()) {}

    ControlEngine& madeEngine() {
        make();
        return engine("Twister");
    }

    // The address typed in, handed to the client as the app's shell does.
    void typeHost(const std::string& host) {
        model.setHost(host);
        const NetworkSettings& network = twister.config().network;
        radioRA2.setSettings(
            {network.radioRA2Host, network.radioRA2User, network.radioRA2Password});
    }

    // The repeater accepts and takes the login.
    void repeaterLogsIn() {
        FakeStreamSocket* socket = sockets.lastConnection;
        socket->acceptConnection();
        socket->peerSends("login: ");
        socket->peerSends("password: ");
        socket->peerSends("\r\nGNET> ");
    }

    std::string status() const { return model.shown().status.text; }

    ControlEngine& twister;
    RadioRA2SettingsModel model{{twister, radioRA2}};
};

TEST_F(RadioRA2SettingsModelTests, TheStatusFollowsTheClientAndTheEnginesAddress) {
    EXPECT_EQ(model.shown().status, (SettingsStatus{StatusDot::off, "Not set up"}));
    EXPECT_FALSE(model.shown().canReconnect);
    model.appeared();
    EXPECT_EQ(status(), "No repeater address") << "the client is in use and fails at once";

    typeHost("10.0.0.5");
    EXPECT_TRUE(model.shown().canReconnect);
    EXPECT_EQ(status(), "Connecting…");
    EXPECT_EQ(model.shown().devices, std::nullopt);
    sockets.lastConnection->acceptConnection();
    EXPECT_EQ(status(), "Logging in…");
    sockets.lastConnection->peerSends("login: ");
    sockets.lastConnection->peerSends("password: ");
    sockets.lastConnection->peerSends("\r\nLogin incorrect\r\nlogin: ");
    EXPECT_EQ(status(), "The repeater refused the login");

    model.reconnect();
    repeaterLogsIn();
    EXPECT_EQ(model.shown().status, (SettingsStatus{StatusDot::green, "Connected"}));
    EXPECT_EQ(model.shown().devices, "0 lights and shades, 0 keypad buttons")
        << "connected, the counts show even with nothing listed";

    model.disappeared();
    EXPECT_EQ(status(), "Not connected");
}

TEST_F(RadioRA2SettingsModelTests, DevicesStayCountedAfterTheConnectionAndCatalogueErrorsShow) {
    typeHost("10.0.0.5");
    model.appeared();
    repeaterLogsIn();
    http.respond(0, 200, kProject);
    EXPECT_EQ(model.shown().devices, "2 lights and shades, 3 keypad buttons");
    EXPECT_EQ(model.shown().catalogError, std::nullopt);

    model.disappeared();
    EXPECT_EQ(model.shown().devices, "2 lights and shades, 3 keypad buttons")
        << "known from the earlier connection";

    model.appeared();
    http.respond(1, 200, "<Project/>");
    EXPECT_EQ(model.shown().catalogError, "The repeater's project had no devices");
}

TEST_F(RadioRA2SettingsModelTests, ReconnectNeedsAnAddress) {
    model.appeared();
    model.reconnect();
    EXPECT_TRUE(sockets.connectAttempts.empty());
    typeHost("10.0.0.5:2323");
    model.reconnect();
    EXPECT_EQ(sockets.connectAttempts,
              (std::vector<std::string>{"10.0.0.5:2323", "10.0.0.5:2323"}));
}

TEST_F(RadioRA2SettingsModelTests, FieldsAreStoredAsTypedWithTheFactoryLoginAsPlaceholders) {
    model.setUser(" admin");
    model.setPassword("pass word");
    const NetworkSettings& network = twister.config().network;
    EXPECT_EQ(network.radioRA2User, " admin");
    EXPECT_EQ(network.radioRA2Password, "pass word");
    model.setUser("");
    const RadioRA2SettingsModel::Shown shown = model.shown();
    EXPECT_EQ(shown.user, "");
    EXPECT_EQ(shown.userPlaceholder, "lutron");
    EXPECT_EQ(shown.passwordPlaceholder, "integration");
}

TEST_F(RadioRA2SettingsModelTests, AChangedFactoryPasswordIsNeverShown) {
    RadioRA2 changed{{sockets, http, scheduler, RadioRA2FactoryLogin{"admin", "s3cret"}, ""}};
    RadioRA2SettingsModel other{{twister, changed}};
    const RadioRA2SettingsModel::Shown shown = other.shown();
    EXPECT_EQ(shown.userPlaceholder, "admin");
    EXPECT_EQ(shown.passwordPlaceholder, "Factory password");
}

}  // namespace
}  // namespace veldrin::test::radio_r_a2_settings_model_tests
