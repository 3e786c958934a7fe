#include "Veldrin/UI/Models/Settings/HueSettingsModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/HueSettingsFixture.h"
#include "VeldrinCore/Storage/ConfigurationStorage.h"

namespace veldrin::test::hue_settings_model_tests {
namespace {

using Model = HueSettingsModel;

class HueSettingsModelTests : public ::testing::Test, protected HueSettingsFixture {
  protected:
    // Draws as the page does: the model is asked what to show, then told it was shown.
    Model::Shown drawn() {
        const Model::Shown shown = model.shown();
        model.followViews(shown);
        return shown;
    }
    std::string waitingDetail() {
        const auto shown = model.shown();
        return shown.waiting ? shown.waiting->detail : "(not waiting)";
    }

    Model model{{main(), hue, defaults, devices.get()}};
};

TEST_F(HueSettingsModelTests, EachStateShowsItsSections) {
    // Not paired: "Not connected", discovery and the address; no lights.
    Model::Shown shown = model.shown();
    EXPECT_TRUE(shown.notConnected);
    EXPECT_FALSE(shown.waiting || shown.connected || shown.lights || shown.failure);
    EXPECT_TRUE(shown.discovery.has_value());

    // Waiting: the row counts down one per unanswered attempt; no discovery.
    hue.pair(bridge);
    shown = model.shown();
    ASSERT_TRUE(shown.waiting.has_value());
    EXPECT_EQ(shown.waiting->title, "Press the link button on “Living Room”");
    EXPECT_EQ(shown.waiting->detail, "It's the round button on top of the bridge. Waiting 30 s…");
    EXPECT_FALSE(shown.notConnected || shown.discovery);
    refuseForButton();
    EXPECT_EQ(waitingDetail(), "It's the round button on top of the bridge. Waiting 29 s…");

    // Cancel: back to the discovery sections, with no failure label.
    model.cancelPairing();
    shown = model.shown();
    EXPECT_TRUE(shown.notConnected && shown.discovery);
    EXPECT_FALSE(shown.failure.has_value());

    // Thirty unanswered attempts: the failure label, and the discovery sections again.
    model.connect(bridge);
    for (int attempt = 1; attempt <= 30; ++attempt) refuseForButton();
    shown = model.shown();
    EXPECT_EQ(shown.failure, "The link button wasn't pressed within 30 seconds");
    EXPECT_TRUE(shown.notConnected && shown.discovery);

    // The label stays until the next pairing starts.
    hue.pair(bridge);
    EXPECT_FALSE(model.shown().failure.has_value());

    // Paired: "Connected to" with the name and address, and the counts (the all-lights
    // entry counts as neither).
    pressLinkButton();
    shown = model.shown();
    ASSERT_TRUE(shown.connected.has_value());
    EXPECT_EQ(shown.connected->name, "Living Room");
    EXPECT_EQ(shown.connected->host, "10.0.0.2");
    ASSERT_TRUE(shown.lights.has_value());
    EXPECT_TRUE(shown.lights->isLoading);
    answerLoad();
    shown = model.shown();
    EXPECT_EQ(shown.lights, (Model::Lights{"3", "3", false}));
    EXPECT_FALSE(shown.discovery || shown.notConnected || shown.failure);

    // A pairing started while paired shows the wait and the lights, nothing else.
    hue.pair(bridge);
    shown = model.shown();
    EXPECT_TRUE(shown.waiting && shown.lights);
    EXPECT_FALSE(shown.connected || shown.discovery);
}

TEST_F(HueSettingsModelTests, APairedBridgeWithoutANameIsTheHueBridge) {
    main().modifyConfig([](AppConfig& config) {
        config.network.hueBridgeHost = "10.0.0.7";
        config.network.hueAppKey = "key7";
    });
    const auto shown = model.shown();
    ASSERT_TRUE(shown.connected.has_value());
    EXPECT_EQ(shown.connected->name, "Hue Bridge");
    EXPECT_EQ(shown.connected->host, "10.0.0.7");
}

TEST_F(HueSettingsModelTests, AFailedLoadShowsInTheDisconnectRowUntilReloaded) {
    pairBridge();
    model.reload();
    const std::size_t lights = pending("https://10.0.0.2/api/key1/lights");
    hueHttp.fail(lights, TransportError::Kind::timedOut, "Timed out.");
    hueHttp.fail(pending("https://10.0.0.2/api/key1/groups"), TransportError::Kind::timedOut,
                 "Timed out.");
    ASSERT_TRUE(model.shown().connected.has_value());
    EXPECT_TRUE(model.shown().connected->resourcesError.has_value());
    model.reload();
    answerLoad();
    EXPECT_EQ(model.shown().connected->resourcesError, std::nullopt);
}

TEST_F(HueSettingsModelTests, DisconnectEmptiesKeyIdNameAndPinInOneUndoStepAndKeepsTheAddress) {
    pairBridge();
    scheduler.advance(5.0);  // the pairing's writes make an undo step of their own
    std::vector<NetworkSettings> writes;
    const Connection watch = main().publishedConfig().changed.connect(
        [&](const AppConfig& config) { writes.push_back(config.network); });

    model.disconnect();

    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[0].hueAppKey, "");
    EXPECT_EQ(writes[0].hueBridgeID, bridge.id) << "the key goes first";
    EXPECT_EQ(writes[1].hueBridgeID, "");
    EXPECT_EQ(writes[1].hueBridgeName, "Living Room");
    EXPECT_EQ(writes[2].hueBridgeName, "");
    EXPECT_EQ(writes[2].hueCertFingerprint, "f00d");
    EXPECT_EQ(writes[3].hueCertFingerprint, "");
    EXPECT_EQ(main().config().network.hueBridgeHost, "10.0.0.2");

    const Model::Shown shown = model.shown();
    EXPECT_TRUE(shown.notConnected && shown.discovery);
    EXPECT_FALSE(shown.lights.has_value());

    main().undo();
    const NetworkSettings& restored = main().config().network;
    EXPECT_EQ(restored.hueAppKey, "key1");
    EXPECT_EQ(restored.hueBridgeID, bridge.id);
    EXPECT_EQ(restored.hueBridgeName, "Living Room");
    EXPECT_EQ(restored.hueCertFingerprint, "f00d");
}

// The key must not outlive the disconnect anywhere: not in another controller's settings, not
// in another configuration's secrets, and not in the account every configuration shared before
// secrets were kept per configuration (which would otherwise fill the key in again for any
// configuration without one of its own).
TEST_F(HueSettingsModelTests, DisconnectLeavesTheKeyNowhere) {
    secrets.secrets["hueAppKey"] = "key1";
    const std::string unitKey = main().layout().numbered(2).configKey;
    defaults.setInteger(DeviceManager::instancesKey(main()), 2);
    secrets.secrets[ConfigurationStorage::secretAccount(unitKey, "hueAppKey")] = "key1";
    secrets.secrets["obsPassword"] = "obs";
    pairBridge();
    ASSERT_EQ(engine("Pads").config().network.hueAppKey, "key1");

    model.disconnect();

    for (ControlEngine* each : *devices->engines()) {
        EXPECT_EQ(each->config().network.hueAppKey, "") << each->layout().shortName;
    }
    for (const auto& [account, secret] : secrets.secrets) {
        EXPECT_NE(secret, "key1") << account;
    }
    EXPECT_EQ(secrets.secrets.at("obsPassword"), "obs") << "other secrets stay";
    scheduler.runDue();
    EXPECT_EQ(ConfigurationStorage(defaults, secrets).load(unitKey).network.hueAppKey, "");
    for (ControlEngine* each : *devices->engines()) {
        EXPECT_EQ(ConfigurationStorage(defaults, secrets)
                      .load(each->layout().configKey)
                      .network.hueAppKey,
                  "")
            << each->layout().shortName;
    }
}

// A load that failed retries later with the settings it had; after a disconnect it must not
// reach the bridge with the old key, nor bring back the old bridge's lights.
TEST_F(HueSettingsModelTests, AfterDisconnectNoLoadUsesTheOldKeyAndNoLightsAreListed) {
    pairBridge();
    model.reload();
    hueHttp.fail(pending("https://10.0.0.2/api/key1/lights"), TransportError::Kind::timedOut, "x");
    hueHttp.fail(pending("https://10.0.0.2/api/key1/groups"), TransportError::Kind::timedOut, "x");
    const std::size_t requests = hueHttp.count();

    model.disconnect();
    scheduler.advance(600.0);

    EXPECT_EQ(hueHttp.count(), requests);
    EXPECT_TRUE(hue.resources->empty());
    EXPECT_EQ(*hue.resourcesError, std::nullopt);
}

TEST_F(HueSettingsModelTests, DiscoveryRunsOnceOnFirstViewAndSearchAgainAnyTime) {
    drawn();
    EXPECT_TRUE(browser.browsedTypes.empty()) << "nothing before the page is in view";
    Model::Shown shown = model.shown();
    EXPECT_EQ(shown.discovery->emptyText, "Not searched yet");
    EXPECT_FALSE(shown.discovery->showsProgress);

    model.appeared();
    drawn();
    drawn();
    EXPECT_EQ(browser.browsedTypes.size(), 1u);
    shown = model.shown();
    EXPECT_EQ(shown.discovery->emptyText, "Searching your network…");
    EXPECT_TRUE(shown.discovery->showsProgress);
    EXPECT_FALSE(shown.discovery->canSearchAgain);

    finishDiscovery();
    shown = model.shown();
    EXPECT_EQ(shown.discovery->emptyText, "No bridges found");
    EXPECT_FALSE(shown.discovery->showsProgress);
    EXPECT_TRUE(shown.discovery->canSearchAgain);

    // Shown again after a discovery finished: none starts by itself.
    model.disappeared();
    model.appeared();
    drawn();
    EXPECT_EQ(browser.browsedTypes.size(), 1u);

    model.searchAgain();
    finishDiscovery(bridge.host);
    shown = model.shown();
    EXPECT_EQ(shown.discovery->emptyText, std::nullopt);
    EXPECT_EQ(shown.discovery->bridges, std::vector<HueBridgeInfo>{bridge});

    model.connect(shown.discovery->bridges.front());
    EXPECT_TRUE(model.shown().waiting.has_value());
}

TEST_F(HueSettingsModelTests, TheLightsLoadUnforcedWhenTheSectionComesIntoViewAndReloadForces) {
    pairBridge();
    const std::size_t requests = hueHttp.count();
    model.appeared();
    drawn();
    EXPECT_EQ(hueHttp.count(), requests) << "already loaded for this bridge";
    model.reload();
    EXPECT_TRUE(asked("https://10.0.0.2/api/key1/lights"));
    EXPECT_TRUE(model.shown().lights->isLoading);
}

TEST_F(HueSettingsModelTests, TheAddressIsKeptAsTypedAndConnectNeedsMoreThanBlanks) {
    struct Case {
        const char* typed;
        bool canConnect;
    };
    const std::vector<Case> cases{
        {"", false}, {"   ", false}, {"\t \t", false}, {" 10.0.0.9 ", true}, {"bridge.local", true},
        {"\n", true}};  // only spaces and tabs count as blank
    for (const Case& c : cases) {
        model.setManualHost(c.typed);
        EXPECT_EQ(defaults.stringValue(Model::kManualHostKey).value_or(""), c.typed)
            << '"' << c.typed << '"';
        EXPECT_EQ(model.shown().manualHost, c.typed);
        EXPECT_EQ(model.shown().canConnectByAddress, c.canConnect) << '"' << c.typed << '"';
    }

    // Return in a blank field asks nothing.
    model.setManualHost("  ");
    model.connectByAddress();
    EXPECT_EQ(hueHttp.count(), 0u);
    EXPECT_FALSE(model.shown().waiting.has_value());

    model.setManualHost(" 10.0.0.9 ");
    model.connectByAddress();
    EXPECT_TRUE(asked("https://10.0.0.9/api/0/config")) << "the client trims the address";
    EXPECT_EQ(defaults.stringValue(Model::kManualHostKey), " 10.0.0.9 ");
    hueHttp.fail(pending("https://10.0.0.9/api/0/config"), TransportError::Kind::timedOut, "x");
    EXPECT_EQ(model.shown().failure, "No Hue bridge answered at 10.0.0.9");
}

}  // namespace
}  // namespace veldrin::test::hue_settings_model_tests
