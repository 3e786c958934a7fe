#include <gtest/gtest.h>

#include "Support/FakeHttpClient.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Targets/Hue/HueAPI.h"
#include "VeldrinCore/Targets/Hue/HueResourceListing.h"
#include "VeldrinCore/Targets/Hue/HueTrust.h"

namespace veldrin::hue_api_tests {
namespace {

using C = HueControl;

HttpResult reply(int status, std::string body, std::optional<PeerCertificate> cert = {}) {
    return HttpResponse{status, {}, std::move(body), std::move(cert)};
}

TEST(HueAPITests, RequestsCarryTheKeyPathAndCompactBody) {
    auto made = HueAPI::makeRequest("PUT", "lights/3/state", Json{{"on", true}, {"bri", 127}},
                                    "192.168.1.2:8443", "abc-DEF_1");
    auto& request = std::get<HttpRequest>(made);
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.url, "https://192.168.1.2:8443/api/abc-DEF_1/lights/3/state");
    EXPECT_EQ(request.body, R"({"bri":127,"on":true})");
    EXPECT_EQ(request.headers, (HttpHeaders{{"Content-Type", "application/json"}}));
    EXPECT_EQ(request.timeoutSeconds, 3.0);

    auto plain = std::get<HttpRequest>(HueAPI::makeRequest("GET", "lights", {}, "bridge", "k"));
    EXPECT_TRUE(plain.headers.empty());
    EXPECT_TRUE(plain.body.empty());
}

TEST(HueAPITests, AddressesAndPathsThatWouldRedirectAreRefusedBeforeSending) {
    struct Case {
        const char* host;
        const char* key;
        const char* path;
        const char* message;  // empty: accepted
    };
    const Case cases[] = {
        {"hue.local", "k", "groups/0/action", ""},
        {"[fe80::1]:443", "k", "lights", ""},
        {"", "k", "lights", "Bad bridge address"},
        {"evil.example/x#", "k", "lights", "Bad bridge address"},
        {"user@10.0.0.1", "k", "lights", "Bad bridge address"},
        {"10.0.0.1:0", "k", "lights", "Bad bridge address"},
        {"10.0.0.1:99999", "k", "lights", "Bad bridge address"},
        {"10.0.0.1", "k", "lights/1/../../groups/0", "Bad Hue request path"},
        {"10.0.0.1", "k", "lights/1?x", "Bad Hue request path"},
        {"10.0.0.1", "k/../x", "lights", "Bad Hue request path"},
        {"10.0.0.1", "k", "", "Bad Hue request path"},
    };
    for (const auto& c : cases) {
        auto made = HueAPI::makeRequest("GET", c.path, {}, c.host, c.key);
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(std::holds_alternative<HttpRequest>(made)) << c.host << " " << c.path;
        } else {
            ASSERT_TRUE(std::holds_alternative<HueAPIError>(made)) << c.host << " " << c.path;
            EXPECT_EQ(std::get<HueAPIError>(made).message, c.message) << c.host << " " << c.path;
        }
    }
}

TEST(HueAPITests, RepliesAreJudgedByTheFirstArrayElementOnly) {
    struct Case {
        const char* name;
        HttpResult result;
        std::optional<HueAPIError> error;  // none: success
    };
    const Case cases[] = {
        {"status 500 with an object", reply(500, R"({"a":1})"), std::nullopt},
        {"unauthorized", reply(200, R"([{"error":{"type":1,"description":"unauthorized user"}}])"),
         HueAPIError{"unauthorized user", true}},
        {"other type", reply(200, R"([{"error":{"type":3,"description":"not available"}}])"),
         HueAPIError{"not available", false}},
        {"no description", reply(200, R"([{"error":{"type":1}}])"), HueAPIError{"Hue error", true}},
        {"success then error", reply(200, R"([{"success":{}},{"error":{"type":1}}])"),
         std::nullopt},
        {"element not an object", reply(200, R"([{"error":{"type":1}},2])"), std::nullopt},
        {"error at the top of an object", reply(200, R"({"error":{"type":1}})"), std::nullopt},
        {"empty body", reply(200, ""), HueAPIError{"The bridge's reply isn't valid JSON.", false}},
        {"scalar body", reply(200, "3"),
         HueAPIError{"The bridge's reply isn't valid JSON.", false}},
        {"transport failure", TransportError{TransportError::Kind::timedOut, "Timed out."},
         HueAPIError{"Timed out.", false}},
    };
    for (const auto& c : cases) {
        const HueReply judged = HueAPI::readReply(c.result);
        if (c.error) {
            ASSERT_TRUE(std::holds_alternative<HueAPIError>(judged)) << c.name;
            EXPECT_EQ(std::get<HueAPIError>(judged), *c.error) << c.name;
        } else {
            EXPECT_TRUE(std::holds_alternative<Json>(judged)) << c.name;
        }
    }
}

HueReply json(const char* text) {
    return Json::parse(text);
}

std::vector<HueResource> listed(const HueReply& lights, const HueReply& groups) {
    auto result = HueResourceListing::fromReplies(lights, groups);
    EXPECT_TRUE(std::holds_alternative<std::vector<HueResource>>(result));
    return std::get<std::vector<HueResource>>(result);
}

TEST(HueResourceListingTests, RoomsUniteTheirLightsAndOddGroupsAreLeftOut) {
    auto resources = listed(json(R"({"1":{"name":"Desk","type":"Dimmable light"},
                                     "2":{"name":"Globe","type":"Color light"},
                                     "3":{"type":"Dimmable light"}})"),
                            json(R"({"4":{"name":"Office","type":"Room","lights":["1","2"]},
                                     "5":{"name":"Empty","type":"Room","lights":[]},
                                     "6":{"name":"Ghost","type":"Zone","lights":["9"]},
                                     "7":{"name":"Show","type":"Entertainment","lights":["1"]},
                                     "8":{"name":"Set","type":"LightGroup"},
                                     "9":{"type":"Room"}})"));
    std::vector<std::string> ids;
    for (const auto& r : resources) ids.push_back(r.id());
    EXPECT_EQ(ids,
              (std::vector<std::string>{"group:0", "1", "group:5", "group:6", "2", "group:4"}));
    const auto& office = resources.back();
    EXPECT_EQ(office.supports, (std::set<C>{C::brightness, C::color, C::saturation}));
    EXPECT_TRUE(resources[2].isOnOffOnly()) << "a room without lights";
    EXPECT_TRUE(resources[3].isOnOffOnly()) << "an unknown light adds nothing";
    EXPECT_FALSE(resources[0].supports.has_value()) << "all lights";
}

TEST(HueResourceListingTests, FailuresAndOddShapes) {
    const HueAPIError unauthorized{"unauthorized user", true};
    const HueAPIError timeout{"Timed out.", false};
    auto both = HueResourceListing::fromReplies(timeout, unauthorized);
    EXPECT_EQ(std::get<HueAPIError>(both), unauthorized) << "the groups error comes first";
    auto groupsOnly = HueResourceListing::fromReplies(json("{}"), unauthorized);
    EXPECT_EQ(std::get<HueAPIError>(groupsOnly), unauthorized);
    auto lightsOnly = HueResourceListing::fromReplies(timeout, json("{}"));
    EXPECT_EQ(std::get<HueAPIError>(lightsOnly), timeout);

    auto resources =
        listed(json("[]"), json(R"({"4":{"name":"Office","type":"Room","lights":["1"]}})"));
    ASSERT_EQ(resources.size(), 2u);
    EXPECT_FALSE(resources[1].supports.has_value()) << "no lights read: the set stays absent";
}

TEST(HueTrustTests, PinThenCommonNameThenOnlyFirstContact) {
    const PeerCertificate bridgeCert{"aa11", "001788FFFE123456"};
    const PeerCertificate otherCert{"bb22", "001788fffe999999"};
    const PeerCertificate noName{"cc33", std::nullopt};
    struct Case {
        const char* name;
        PeerCertificate certificate;
        HueTrust::Inputs inputs;
        bool accepted;
    };
    const Case cases[] = {
        {"pin matches, other name", otherCert, {"bb22", "001788fffe123456", false}, true},
        {"pin differs, right name", bridgeCert, {"bb22", "001788fffe123456", false}, false},
        {"id matches upper-case name", bridgeCert, {"", "001788fffe123456", false}, true},
        {"id differs", otherCert, {"", "001788fffe123456", false}, false},
        {"id without a name", noName, {"", "001788fffe123456", false}, false},
        {"nothing known, first contact", otherCert, {"", "", true}, true},
        {"nothing known, later", otherCert, {"", "", false}, false},
    };
    for (const auto& c : cases) {
        HueTrust::FingerprintObserver observer;
        EXPECT_EQ(HueTrust::evaluate(c.certificate, c.inputs, &observer), c.accepted) << c.name;
        EXPECT_EQ(observer.value(),
                  c.accepted ? std::optional(c.certificate.sha256Fingerprint) : std::nullopt)
            << c.name;
    }
}

TEST(HueAPITests, ABridgeIsBelievedOnlyWhenItsCertificateCarriesItsId) {
    const PeerCertificate cert{"aa11", "001788FFFE123456"};
    const char* config = R"({"name":"Hue Bridge","bridgeid":"001788FFFE123456"})";
    EXPECT_EQ(HueAPI::readBridgeConfig(reply(404, config, cert), "10.0.0.2"),
              (HueBridgeInfo{"001788fffe123456", "Hue Bridge", "10.0.0.2"}));
    EXPECT_EQ(HueAPI::readBridgeConfig(reply(200, config, PeerCertificate{"aa11", "other"}), "h"),
              std::nullopt)
        << "a host claiming another bridge's id";
    EXPECT_EQ(HueAPI::readBridgeConfig(reply(200, R"({"name":"Hue Bridge"})", cert), "h"),
              std::nullopt);
    EXPECT_EQ(HueAPI::readBridgeConfig(reply(200, "[]", cert), "h"), std::nullopt);
}

TEST(HueAPITests, TheBridgeCheckTakesAnyCertificateAndSendsNoKey) {
    test::ManualScheduler scheduler;
    test::FakeHttpClient http(scheduler);
    std::optional<HueBridgeInfo> answer;
    Task task = HueAPI::bridgeInfo(http, "10.0.0.2",
                                   [&](const std::optional<HueBridgeInfo>& b) { answer = b; });
    ASSERT_EQ(http.count(), 1u);
    EXPECT_EQ(http.exchange(0).request.url, "https://10.0.0.2/api/0/config");
    EXPECT_TRUE(http.presentCertificate(0, {"aa11", "001788fffe123456"}));
    http.respond(0, 200, R"({"name":"Hue Bridge","bridgeid":"001788FFFE123456"})");
    EXPECT_EQ(answer, (HueBridgeInfo{"001788fffe123456", "Hue Bridge", "10.0.0.2"}));

    bool called = false;
    Task bad = HueAPI::bridgeInfo(http, "x/y", [&](const std::optional<HueBridgeInfo>& b) {
        called = true;
        EXPECT_FALSE(b);
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(http.count(), 1u) << "nothing is sent to a bad address";
}

}  // namespace
}  // namespace veldrin::hue_api_tests
