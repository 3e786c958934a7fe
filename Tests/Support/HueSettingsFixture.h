#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

#include "Support/FakeHttpClient.h"
#include "Support/FakeServiceBrowser.h"
#include "Support/SettingsSectionsFixture.h"
#include "Veldrin/UI/Models/Shell/HuePairingWriter.h"
#include "VeldrinCore/Targets/Hue/HueBridgeClient.h"

namespace veldrin::test {

// The Hue page's world: the settings sections' controllers (the Twister is the main engine)
// and the app's Hue client on a fake network in virtual time, its pairings written into the
// main engine as the app's wiring does. The bridge and the network are played by the helpers.
struct HueSettingsFixture : SettingsSectionsFixture {
    // Three lights; the office room, and two zones; the bridge's group 0 comes first anyway.
    static constexpr const char* kLights = R"({"1":{"name":"Desk","type":"Dimmable light"},
                                    "2":{"name":"Globe","type":"Color light"},
                                    "3":{"name":"Porch","type":"Dimmable light"}})";
    static constexpr const char* kGroups = R"({"4":{"name":"Office","type":"Room","lights":["1"]},
                                    "5":{"name":"Upstairs","type":"Zone","lights":["2"]},
                                    "6":{"name":"Outside","type":"Zone","lights":["3"]}})";

    HueSettingsFixture() {
        make();
        hue.onPaired = [this](const HueBridgeInfo& paired, const std::string& key,
                              const std::optional<std::string>& fingerprint) {
            HuePairingWriter::paired(devices->main(), paired, key, fingerprint);
        };
    }

    ControlEngine& main() const { return devices->main(); }

    // The newest request to `url` not answered yet.
    std::size_t pending(const std::string& url) {
        for (std::size_t i = hueHttp.count(); i-- > 0;) {
            const auto& exchange = hueHttp.exchange(i);
            if (exchange.request.url == url && !exchange.finished && !exchange.cancelled) return i;
        }
        throw std::runtime_error("no request to " + url);
    }
    bool asked(const std::string& url) {
        try {
            (void)pending(url);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }
    void answer(const std::string& url, const std::string& body) {
        const std::size_t index = pending(url);
        hueHttp.presentCertificate(index, bridgeCert);
        hueHttp.respond(index, 200, body);
    }

    // The bridge answers a key request: its link button not pressed yet, then pressed.
    void refuseForButton() {
        answer("https://" + bridge.host + "/api",
               R"([{"error":{"type":101,"description":"link button not pressed"}}])");
        scheduler.advance(HueBridgeClient::kPairingInterval);
    }
    void pressLinkButton(const std::string& key = "key1") {
        answer("https://" + bridge.host + "/api", R"([{"success":{"username":")" + key + R"("}}])");
    }
    // The paired bridge lists its lights, then its rooms and zones.
    void answerLoad(const std::string& key = "key1") {
        answer("https://" + bridge.host + "/api/" + key + "/lights", kLights);
        answer("https://" + bridge.host + "/api/" + key + "/groups", kGroups);
    }
    // Pairs with `bridge` at the first try and loads its lights.
    void pairBridge() {
        hue.pair(bridge);
        pressLinkButton();
        answerLoad();
        scheduler.runDue();
    }

    // The running discovery ends: the cloud lists `host` (none: nothing), the local network
    // browse fails, and the bridge at `host` names itself.
    void finishDiscovery(const std::optional<std::string>& host = std::nullopt) {
        const std::string list = host ? R"([{"internalipaddress":")" + *host + R"("}])" : "[]";
        hueHttp.respond(pending("https://cloud.test/"), 200, list);
        browser.last->fail(TransportError::Kind::notAvailable, "No Avahi.");
        scheduler.runDue();
        if (host) {
            const std::size_t index = pending("https://" + *host + "/api/0/config");
            hueHttp.presentCertificate(index, {"ff", bridge.id});
            hueHttp.respond(
                index, 200,
                R"({"name":")" + bridge.name + R"(","bridgeid":")" + bridge.id + R"("})");
        }
        scheduler.runDue();
    }

    FakeHttpClient hueHttp{scheduler};
    FakeServiceBrowser browser;
    HueBridgeClient hue{{hueHttp, browser, scheduler, defaults, "Studio", "https://cloud.test/"}};
    const PeerCertificate bridgeCert{"f00d", "001788fffe123456"};
    const HueBridgeInfo bridge{"001788fffe123456", "Living Room", "10.0.0.2"};
};

}  // namespace veldrin::test
