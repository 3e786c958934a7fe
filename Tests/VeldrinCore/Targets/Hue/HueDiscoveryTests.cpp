#include <gtest/gtest.h>

#include "Support/FakeHttpClient.h"
#include "Support/FakeServiceBrowser.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Targets/Hue/HueBridgeClient.h"
#include "VeldrinCore/Targets/Hue/HueDiscovery.h"

namespace veldrin::hue_discovery_tests {
namespace {

ServiceInstance service(const std::string& name, const std::string& address,
                        const std::string& host = "") {
    return ServiceInstance{name, "_hue._tcp", "local", host, address, 443, {}};
}

class HueDiscoveryTests : public ::testing::Test {
  protected:
    test::ManualScheduler scheduler;
    test::FakeHttpClient http{scheduler};
    test::FakeServiceBrowser browser;
    test::InMemoryStore defaults;
    HueBridgeClient client{{http, browser, scheduler, defaults, "Studio", "https://cloud.test/"}};

    // Answers the configuration request sent to `host` as the bridge `id` named `name`.
    void answerConfig(const std::string& host, const std::string& id, const std::string& name) {
        for (std::size_t i = 0; i < http.count(); ++i) {
            if (http.exchange(i).request.url != "https://" + host + "/api/0/config") continue;
            ASSERT_TRUE(http.presentCertificate(i, {"ff", id}));
            http.respond(i, 200, R"({"name":")" + name + R"(","bridgeid":")" + id + R"("})");
            return;
        }
        FAIL() << "no configuration request to " << host;
    }
    std::vector<std::string> configHosts() {
        std::vector<std::string> hosts;
        for (std::size_t i = 1; i < http.count(); ++i) {
            hosts.push_back(http.exchange(i).request.url);
        }
        return hosts;
    }
};

TEST_F(HueDiscoveryTests, BothSourcesAreVerifiedOnceAndListedByName) {
    client.discover();
    client.discover();
    EXPECT_EQ(browser.browsedTypes, std::vector<std::string>{"_hue._tcp"}) << "one run at a time";
    EXPECT_TRUE(*client.isDiscovering);
    ASSERT_EQ(http.count(), 1u);
    EXPECT_EQ(http.exchange(0).request.url, "https://cloud.test/");
    EXPECT_EQ(http.exchange(0).request.timeoutSeconds, 4.0);

    browser.last->announce(service("Bridge A", "10.0.0.2"));
    browser.last->announce(service("Bridge B", "fe80::1"));  // IPv6 only: no host
    browser.last->announce(service("Gone", "10.0.0.9"));
    browser.last->withdraw(service("Gone", "10.0.0.9"));
    http.respond(0, 200, R"([{"internalipaddress":"10.0.0.2"},{"internalipaddress":"10.0.0.3"},
                             {"internalipaddress":"bridge.local"}])");
    EXPECT_EQ(http.count(), 1u) << "verification waits for the browse window";
    scheduler.advance(3.0);
    EXPECT_EQ(configHosts(), (std::vector<std::string>{"https://10.0.0.2/api/0/config",
                                                       "https://10.0.0.3/api/0/config",
                                                       "https://bridge.local/api/0/config"}));

    answerConfig("bridge.local", "001788FFFE000010", "Upstairs");
    answerConfig("10.0.0.3", "001788fffe000002", "Bridge 2");
    answerConfig("10.0.0.2", "001788fffe000010", "Upstairs");  // the same bridge again
    EXPECT_FALSE(*client.isDiscovering);
    EXPECT_TRUE(*client.hasDiscovered);
    EXPECT_EQ(*client.bridges,
              (std::vector<HueBridgeInfo>{{"001788fffe000002", "Bridge 2", "10.0.0.3"},
                                          {"001788fffe000010", "Upstairs", "bridge.local"}}));
}

TEST_F(HueDiscoveryTests, AFailedBrowseEndsAtOnceAndNothingFoundIsAnEmptyList) {
    client.discover();
    browser.last->fail(TransportError::Kind::notAvailable, "No Avahi.");
    http.respond(0, 500, "[]");
    scheduler.runDue();
    EXPECT_FALSE(*client.isDiscovering);
    EXPECT_TRUE(*client.hasDiscovered);
    EXPECT_TRUE(client.bridges->empty());
}

TEST(HueDiscoveryReadingTests, CloudListsCountOnlyWhenWhole) {
    struct Case {
        const char* name;
        HttpResult result;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"two",
         HttpResponse{200,
                      {},
                      R"([{"internalipaddress":"1.2.3.4","id":"x"},
                                          {"internalipaddress":"1.2.3.5"}])",
                      {}},
         {"1.2.3.4", "1.2.3.5"}},
        {"empty", HttpResponse{200, {}, "[]", {}}, {}},
        {"one without an address",
         HttpResponse{200, {}, R"([{"internalipaddress":"1.2.3.4"},{}])", {}},
         {}},
        {"not 200", HttpResponse{404, {}, R"([{"internalipaddress":"1.2.3.4"}])", {}}, {}},
        {"failure", TransportError{TransportError::Kind::hostNotFound, "x"}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HueDiscovery::readCloudHosts(c.result), c.expected) << c.name;
    }
    EXPECT_EQ(HueDiscovery::hostOf(service("a", "192.168.0.7")), "192.168.0.7");
    EXPECT_EQ(HueDiscovery::hostOf(service("a", "", "bridge.local")), "bridge.local");
    EXPECT_EQ(HueDiscovery::hostOf(service("a", "fe80::1", "bridge.local")), std::nullopt);
}

}  // namespace
}  // namespace veldrin::hue_discovery_tests
