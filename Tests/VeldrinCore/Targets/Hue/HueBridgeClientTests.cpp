#include <gtest/gtest.h>

#include "Support/CapturingLogSink.h"
#include "Support/FakeHttpClient.h"
#include "Support/FakeServiceBrowser.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Targets/Hue/HueBridgeClient.h"

namespace veldrin::hue_bridge_client_tests {
namespace {

using Client = HueBridgeClient;

constexpr const char* kLights = R"({"1":{"name":"Desk","type":"Dimmable light"},
                                    "2":{"name":"Globe","type":"Color light"},
                                    "3":{"name":"Porch","type":"Dimmable light"}})";
constexpr const char* kGroups = R"({"4":{"name":"Office","type":"Room","lights":["1"]},
                                    "5":{"name":"Upstairs","type":"Zone","lights":["2"]}})";

class HueBridgeClientTests : public ::testing::Test {
  protected:
    test::ManualScheduler scheduler;
    test::FakeHttpClient http{scheduler};
    test::FakeServiceBrowser browser;
    test::InMemoryStore defaults;
    Client client{{http, browser, scheduler, defaults, "Studio", "https://cloud.test/"}};

    const PeerCertificate bridgeCert{"f00d", "001788fffe123456"};
    const HueBridgeInfo bridge{"001788fffe123456", "Hue Bridge", "10.0.0.2"};

    std::size_t last() const { return http.count() - 1; }

    void answerPairing(const std::string& body, const PeerCertificate& certificate) {
        ASSERT_TRUE(http.presentCertificate(last(), certificate));
        http.respond(last(), 200, body);
    }
    void refuseForButton() {
        answerPairing(R"([{"error":{"type":101,"description":"link button not pressed"}}])",
                      bridgeCert);
    }
    // Answers the pending lights read, then the groups read it leads to.
    void answerLoad(const char* lights = kLights, const char* groups = kGroups) {
        ASSERT_TRUE(http.presentCertificate(last(), bridgeCert));
        http.respond(last(), 200, lights);
        ASSERT_TRUE(http.presentCertificate(last(), bridgeCert));
        http.respond(last(), 200, groups);
    }
    // Both reads of a load time out.
    void failLoad() {
        http.fail(last(), TransportError::Kind::timedOut, "Timed out.");
        http.fail(last(), TransportError::Kind::timedOut, "Timed out.");
    }
    NetworkSettings paired(std::string pin = "f00d") const {
        NetworkSettings settings;
        settings.hueBridgeHost = bridge.host;
        settings.hueAppKey = "key1";
        settings.hueBridgeID = bridge.id;
        settings.hueCertFingerprint = std::move(pin);
        return settings;
    }
};

TEST_F(HueBridgeClientTests, ABridgeThatRefusesThirtyTimesCountsDownAndGivesUp) {
    client.pair(bridge);
    EXPECT_EQ(http.exchange(0).request.url, "https://10.0.0.2/api");
    EXPECT_EQ(http.exchange(0).request.body, R"({"devicetype":"veldrin#Studio"})");
    for (int left = 30; left >= 1; --left) {
        EXPECT_EQ(*client.pairing, Client::Pairing(Client::WaitingForButton{bridge, left}));
        refuseForButton();
        scheduler.advance(0.999);
        EXPECT_EQ(http.pendingCount(), 0u) << "asked again before a second passed, at " << left;
        scheduler.advance(0.001);
    }
    EXPECT_EQ(http.count(), 30u);
    EXPECT_EQ(
        *client.pairing,
        Client::Pairing(Client::PairingFailed{"The link button wasn't pressed within 30 seconds"}));
}

TEST_F(HueBridgeClientTests, PairingOnTheFifthTryPinsTheCertificateAndLoadsTheNewBridge) {
    std::vector<std::tuple<HueBridgeInfo, std::string, std::optional<std::string>>> pairings;
    client.onPaired = [&](const HueBridgeInfo& b, const std::string& key,
                          const std::optional<std::string>& fp) {
        pairings.emplace_back(b, key, fp);
    };
    client.pair(bridge);
    for (int i = 0; i < 4; ++i) {
        refuseForButton();
        scheduler.advance(1.0);
    }
    EXPECT_EQ(*client.pairing, Client::Pairing(Client::WaitingForButton{bridge, 26}));
    answerPairing(R"([{"success":{"username":"key1"}}])", bridgeCert);

    EXPECT_EQ(*client.pairing, Client::Pairing(Client::PairingIdle{}));
    ASSERT_EQ(pairings.size(), 1u);
    EXPECT_EQ(pairings[0],
              std::make_tuple(bridge, std::string("key1"), std::optional<std::string>("f00d")));
    EXPECT_TRUE(*client.isLoadingResources);
    EXPECT_EQ(http.exchange(last()).request.url, "https://10.0.0.2/api/key1/lights");

    // Someone else at the bridge's address with another certificate never sees the key.
    EXPECT_FALSE(http.presentCertificate(last(), PeerCertificate{"beef", "001788fffe123456"}));
    EXPECT_FALSE(http.exchange(last()).delivered);
    EXPECT_FALSE(http.presentCertificate(last(), PeerCertificate{"beef", "001788fffe123456"}));
    EXPECT_FALSE(http.exchange(last()).delivered) << "nor on the groups read";
    EXPECT_TRUE(client.resourcesError->has_value());
}

TEST_F(HueBridgeClientTests, ACancelledPairingDeliversNoKey) {
    int pairedCalls = 0;
    client.onPaired = [&](const HueBridgeInfo&, const std::string&,
                          const std::optional<std::string>&) { ++pairedCalls; };
    client.pair(bridge);
    client.cancelPairing();
    EXPECT_TRUE(http.exchange(0).cancelled);
    http.respond(0, 200, R"([{"success":{"username":"key1"}}])");
    scheduler.advance(5);
    EXPECT_EQ(pairedCalls, 0);
    EXPECT_EQ(*client.pairing, Client::Pairing(Client::PairingIdle{}));
    EXPECT_EQ(http.count(), 1u);
}

TEST_F(HueBridgeClientTests, PairingByAddressAsksTheBareAddress) {
    client.pair(std::string(" \t "));
    EXPECT_EQ(http.count(), 0u);

    client.pair(std::string(" \t10.0.0.9 \t"));
    ASSERT_EQ(http.count(), 1u);
    EXPECT_EQ(http.exchange(0).request.url, "https://10.0.0.9/api/0/config");
    EXPECT_EQ(*client.pairing, Client::Pairing(Client::PairingIdle{}));
    http.fail(0, TransportError::Kind::refused, "Refused.");
    EXPECT_EQ(*client.pairing,
              Client::Pairing(Client::PairingFailed{"No Hue bridge answered at 10.0.0.9"}));

    client.pair(std::string("10.0.0.2"));
    answerPairing(R"({"name":"Hue Bridge","bridgeid":"001788FFFE123456"})", bridgeCert);
    EXPECT_EQ(*client.pairing, Client::Pairing(Client::WaitingForButton{bridge, 30}));
}

TEST_F(HueBridgeClientTests, FailedLoadsRetryAfterTenThirtyThenNinetySeconds) {
    client.loadResources(paired(), false);
    const double expectedDelays[] = {10, 30, 90, 90};
    for (double delay : expectedDelays) {
        failLoad();
        EXPECT_EQ(*client.resourcesError, std::optional<std::string>("Timed out."));
        const auto before = http.count();
        scheduler.advance(delay - 0.01);
        EXPECT_EQ(http.count(), before) << "retried before " << delay << " s";
        scheduler.advance(0.01);
        EXPECT_EQ(http.count(), before + 1) << "no retry after " << delay << " s";
    }
    answerLoad();
    EXPECT_FALSE(client.resourcesError->has_value());
    EXPECT_EQ(client.resources->size(), 6u);

    client.loadResources(paired(), true);
    failLoad();
    scheduler.advance(10);
    EXPECT_TRUE(*client.isLoadingResources) << "a success starts the delays again at 10 s";
}

TEST_F(HueBridgeClientTests, ARefusedKeyAsksForReconnectingAndIsNotRetried) {
    client.loadResources(paired(), false);
    ASSERT_TRUE(http.presentCertificate(last(), bridgeCert));
    http.respond(last(), 200, "{}");
    ASSERT_TRUE(http.presentCertificate(last(), bridgeCert));
    http.respond(last(), 200, R"([{"error":{"type":1,"description":"unauthorized user"}}])");
    EXPECT_EQ(*client.resourcesError,
              std::optional<std::string>("The bridge no longer recognizes Veldrin. Reconnect it."));
    scheduler.advance(1000);
    EXPECT_EQ(http.count(), 2u);
}

TEST_F(HueBridgeClientTests, LoadsHappenOnceUnlessForcedAndNeverTwiceAtOnce) {
    NetworkSettings noKey = paired();
    noKey.hueAppKey.clear();
    client.loadResources(noKey, true);
    EXPECT_EQ(http.count(), 0u);

    client.loadResources(paired(), false);
    client.loadResources(paired(), true);
    EXPECT_EQ(http.count(), 1u) << "a load is running";
    answerLoad();
    client.loadResources(paired(), false);
    EXPECT_EQ(http.count(), 2u) << "loaded already";
    client.loadResources(paired(), true);
    EXPECT_EQ(http.count(), 3u);
    failLoad();
    client.loadResources(paired(), false);
    EXPECT_EQ(http.count(), 4u) << "a success for the same host and key still counts";
}

TEST_F(HueBridgeClientTests, WithoutPinOrIdTheKeyIsNeverSent) {
    NetworkSettings bare = paired("");
    bare.hueBridgeID.clear();
    client.loadResources(bare, false);
    EXPECT_FALSE(http.presentCertificate(last(), bridgeCert));
    EXPECT_FALSE(http.exchange(last()).delivered);
}

TEST_F(HueBridgeClientTests, AFingerprintIsLearnedOnlyWhileNoneIsPinned) {
    std::vector<std::string> learned;
    client.onLearnedFingerprint = [&](const std::string& fp) { learned.push_back(fp); };
    client.loadResources(paired(""), false);
    answerLoad();
    EXPECT_EQ(learned, std::vector<std::string>{"f00d"});
    client.loadResources(paired("f00d"), true);
    answerLoad();
    EXPECT_EQ(learned.size(), 1u);
}

TEST_F(HueBridgeClientTests, TheCacheShowsABridgesListAtOnceByItsIdNotItsHost) {
    client.loadResources(paired(), false);
    answerLoad();

    Client later{{http, browser, scheduler, defaults, "Studio", "https://cloud.test/"}};
    NetworkSettings moved = paired();
    moved.hueBridgeHost = "10.0.0.77";
    later.loadResources(moved, false);
    EXPECT_EQ(*later.resources, *client.resources) << "same bridge under a new address";

    Client other{{http, browser, scheduler, defaults, "Studio", "https://cloud.test/"}};
    NetworkSettings another = paired();
    another.hueBridgeID = "001788fffe999999";
    other.loadResources(another, false);
    EXPECT_TRUE(other.resources->empty()) << "another bridge at the same address";
}

TEST_F(HueBridgeClientTests, PairingWhileALoadRunsListsOnlyTheNewBridge) {
    client.loadResources(paired(), false);
    const std::size_t oldLoad = last();
    client.pair(HueBridgeInfo{"001788fffe999999", "Second", "10.0.0.3"});
    answerPairing(R"([{"success":{"username":"key2"}}])", {"cafe", "001788FFFE999999"});
    EXPECT_TRUE(http.exchange(oldLoad).cancelled);
    EXPECT_EQ(http.exchange(last()).request.url, "https://10.0.0.3/api/key2/lights");

    ASSERT_TRUE(http.presentCertificate(last(), {"cafe", "x"}));
    http.respond(last(), 200, R"({"9":{"name":"Attic","type":"Dimmable light"}})");
    ASSERT_TRUE(http.presentCertificate(last(), {"cafe", "x"}));
    http.respond(last(), 200, "{}");
    EXPECT_EQ(client.name("9"), std::optional<std::string>("Attic"));
    EXPECT_EQ(client.name("1"), std::nullopt);
}

TEST_F(HueBridgeClientTests, TheKeyStaysOutOfLogsAndTheCache) {
    test::CapturingLogSink log;
    client.pair(bridge);
    answerPairing(R"([{"success":{"username":"secret-key-77"}}])", bridgeCert);
    ASSERT_TRUE(http.presentCertificate(last(), bridgeCert));
    http.respond(last(), 200, kLights);
    http.fail(last(), TransportError::Kind::timedOut, "Timed out.");
    client.loadResources(paired("f00d"), true);
    answerLoad();
    for (const auto& record : log.records()) {
        EXPECT_EQ(record.message.find("secret-key-77"), std::string::npos) << record.message;
    }
    const auto cache = defaults.documentValue(Client::kCacheKey);
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->find("secret-key-77"), std::string::npos);
    EXPECT_EQ(cache->find("key1"), std::string::npos);
}

TEST_F(HueBridgeClientTests, QueriesReadTheListedResources) {
    client.loadResources(paired(), false);
    answerLoad();
    auto ids = [](const std::vector<HueResource>& list) {
        std::vector<std::string> out;
        for (const auto& r : list) out.push_back(r.id());
        return out;
    };
    EXPECT_EQ(ids(client.rooms()), std::vector<std::string>{"group:4"});
    EXPECT_EQ(ids(client.zones()), std::vector<std::string>{"group:5"});
    EXPECT_EQ(ids(client.lightsWithoutRoom()), (std::vector<std::string>{"2", "3"}))
        << "a light only a zone holds has no room";
    EXPECT_EQ(ids(client.lights(client.zones()[0])), std::vector<std::string>{"2"});
    EXPECT_EQ(client.room("1")->id(), "group:4");
    EXPECT_EQ(client.room("group:4"), std::nullopt);
    EXPECT_EQ(client.name("group:0"), std::optional<std::string>("All Hue lights"));

    const auto choices = client.hueResourceChoices();
    ASSERT_EQ(choices.size(), client.resources->size());
    EXPECT_EQ(choices[0].id, "group:0");
    EXPECT_FALSE(choices[0].supports);
    // The Auto Map screen lists them by name with what each is.
    EXPECT_EQ(choices[0].name, "All Hue lights");
    auto groupOf = [&](const std::string& id) {
        for (const auto& choice : choices) {
            if (choice.id == id) return choice.group;
        }
        return std::string("missing");
    };
    EXPECT_EQ(groupOf("group:4"), "Room");
    EXPECT_EQ(groupOf("group:5"), "Zone");
    EXPECT_EQ(groupOf("2"), "");
}

TEST(HueNetworkSettingsTests, PairedMeansHostAndKey) {
    NetworkSettings settings;
    settings.hueBridgeHost = "10.0.0.2";
    EXPECT_FALSE(isHuePaired(settings));
    settings.hueAppKey = "k";
    EXPECT_TRUE(isHuePaired(settings));
}

}  // namespace
}  // namespace veldrin::hue_bridge_client_tests
