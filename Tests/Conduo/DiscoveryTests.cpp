#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Conduo/Announcement.h"
#include "Conduo/Discovery.h"
#include "Conduo/ObserverBag.h"
#include "ConduoPrinting.h"
#include "Support/FakeNotificationBus.h"

namespace conduo::discovery_tests {
namespace {

using veldrin::BusNotification;
using veldrin::test::FakeNotificationBus;

const std::string kKey = "0123456789abcdef0123456789abcdef";

Announcement sample(std::optional<std::int32_t> pid = std::nullopt) {
    return Announcement{"com.example.mixer", "Mixer", 50000, 3, kKey, pid};
}

// A generator that hands out the numbers it was given, in order.
struct ScriptedBits {
    using result_type = std::uint64_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return ~result_type{0}; }
    result_type operator()() { return values.at(next++); }
    std::vector<result_type> values;
    std::size_t next = 0;
};

TEST(ConduoDiscovery, NamesAppendTheirSuffixToThePrefix) {
    const Discovery discovery{"x.y"};
    EXPECT_EQ(discovery.announceName(), "x.y.announce");
    EXPECT_EQ(discovery.goodbyeName(), "x.y.goodbye");
    EXPECT_EQ(discovery.queryName(), "x.y.query");
    EXPECT_EQ(Discovery::standard(), Discovery::standard());
    EXPECT_NE(Discovery::standard(), discovery);
}

class ConduoDiscoveryOnTheBus : public ::testing::Test {
  protected:
    std::shared_ptr<FakeNotificationBus::Session> session =
        std::make_shared<FakeNotificationBus::Session>();
    FakeNotificationBus consumerBus{session, 100};
    FakeNotificationBus providerBus{session, 4242};
    const Discovery discovery = Discovery::standard();
};

TEST_F(ConduoDiscoveryOnTheBus, HandlersSeeTheirNameOnlyUntilTheBagRemovesThem) {
    std::vector<Discovery::Notice> heard;
    auto bag = std::make_unique<ObserverBag>(consumerBus);
    Discovery::observe(discovery.announceName(), *bag,
                       [&](const Discovery::Notice& notice) { heard.push_back(notice); });
    ASSERT_TRUE(providerBus.post(discovery.announceName(), "text") == std::nullopt);
    ASSERT_TRUE(providerBus.post(discovery.goodbyeName(), "other") == std::nullopt);
    ASSERT_TRUE(providerBus.post(discovery.announceName(), "") == std::nullopt);
    EXPECT_EQ(heard, (std::vector<Discovery::Notice>{{"text", 4242}, {std::nullopt, 4242}}));

    bag->removeAll();
    bag->removeAll();
    (void)providerBus.post(discovery.announceName(), "text");
    EXPECT_EQ(heard.size(), 2u);

    Discovery::observe(discovery.queryName(), *bag,
                       [&](const Discovery::Notice& notice) { heard.push_back(notice); });
    Discovery::observe(discovery.queryName(), *bag,
                       [&](const Discovery::Notice& notice) { heard.push_back(notice); });
    (void)providerBus.post(discovery.queryName(), "");
    EXPECT_EQ(heard.size(), 4u) << "observing twice registers twice";
    bag.reset();
    (void)providerBus.post(discovery.queryName(), "");
    EXPECT_EQ(heard.size(), 4u) << "releasing the bag removes its registrations";
}

TEST_F(ConduoDiscoveryOnTheBus, TheBusVouchedPidReplacesTheClaimedOne) {
    std::vector<std::optional<Announcement>> heard;
    ObserverBag bag(consumerBus);
    Discovery::observe(discovery.announceName(), bag, [&](const Discovery::Notice& notice) {
        heard.push_back(Announcement::fromNotice(notice));
    });
    // A process claiming another's pid, one claiming none, and one the bus can't vouch for.
    (void)providerBus.post(discovery.announceName(), sample(1).json());
    (void)providerBus.post(discovery.announceName(), sample().json());
    FakeNotificationBus::postFrom(
        *session, BusNotification{discovery.announceName(), sample(1).json(), std::nullopt});
    FakeNotificationBus::postFrom(
        *session, BusNotification{discovery.announceName(), sample().json(), 5'000'000'000});
    (void)providerBus.post(discovery.announceName(), "not an announcement");
    EXPECT_EQ(heard, (std::vector<std::optional<Announcement>>{sample(4242), sample(4242), sample(),
                                                               sample(), std::nullopt}));
}

TEST(ConduoAnnouncement, JsonHasSortedMembersAndEscapesTheSolidus) {
    EXPECT_EQ(sample().json(), "{\"app\":\"com.example.mixer\",\"key\":\"" + kKey +
                                   "\",\"name\":\"Mixer\",\"port\":50000,\"protocol\":3}");
    Announcement withPid = sample(77);
    withPid.name = "In/Out";
    EXPECT_EQ(withPid.json(), "{\"app\":\"com.example.mixer\",\"key\":\"" + kKey +
                                  "\",\"name\":\"In\\/Out\",\"pid\":77,\"port\":50000,"
                                  "\"protocol\":3}");
    for (const Announcement& clean :
         {sample(), withPid, Announcement{"a", "b", 1024, 9, kKey, -5}}) {
        EXPECT_EQ(Announcement::fromJson(clean.json()), clean) << clean.json();
    }
}

TEST(ConduoAnnouncement, ReadingRefusesWhatIsNotPlainlyValid) {
    const std::string rest = ",\"protocol\":3,\"key\":\"" + kKey + "\"";
    const auto with = [&](const std::string& members) { return "{" + members + rest + "}"; };
    const std::string good = "\"app\":\"com.a\",\"name\":\"A\"";
    const struct {
        const char* name;
        std::string text;
        std::optional<Announcement> read;
    } cases[] = {
        {"plain", with(good + ",\"port\":50000"), Announcement{"com.a", "A", 50000, 3, kKey, {}}},
        {"port with a fraction", with(good + ",\"port\":50000.5"),
         Announcement{"com.a", "A", 50000, 3, kKey, {}}},
        {"lowest port", with(good + ",\"port\":1024"),
         Announcement{"com.a", "A", 1024, 3, kKey, {}}},
        {"highest port", with(good + ",\"port\":65535.9"),
         Announcement{"com.a", "A", 65535, 3, kKey, {}}},
        {"name cleaning to nothing", with("\"app\":\"com.a\",\"name\":\"\\u200e\",\"port\":2000"),
         Announcement{"com.a", "com.a", 2000, 3, kKey, {}}},
        {"pid too large", with(good + ",\"port\":2000,\"pid\":5000000000"),
         Announcement{"com.a", "A", 2000, 3, kKey, {}}},
        {"pid as text", with(good + ",\"port\":2000,\"pid\":\"7\""),
         Announcement{"com.a", "A", 2000, 3, kKey, {}}},
        {"pid", with(good + ",\"port\":2000,\"pid\":-7.9"),
         Announcement{"com.a", "A", 2000, 3, kKey, -7}},
        {"port 80", with(good + ",\"port\":80"), std::nullopt},
        {"port 1023.9", with(good + ",\"port\":1023.9"), std::nullopt},
        {"port 70000", with(good + ",\"port\":70000"), std::nullopt},
        {"port 1e300", with(good + ",\"port\":1e300"), std::nullopt},
        {"port -1e300", with(good + ",\"port\":-1e300"), std::nullopt},
        {"port as text", with(good + ",\"port\":\"50000\""), std::nullopt},
        {"port true", with(good + ",\"port\":true"), std::nullopt},
        {"protocol 1e300",
         "{" + good + ",\"port\":2000,\"protocol\":1e300,\"key\":\"" + kKey + "\"}", std::nullopt},
        {"protocol true", "{" + good + ",\"port\":2000,\"protocol\":true,\"key\":\"" + kKey + "\"}",
         Announcement{"com.a", "A", 2000, 1, kKey, {}}},
        {"key of 15", "{" + good + ",\"port\":2000,\"protocol\":3,\"key\":\"0123456789abcde\"}",
         std::nullopt},
        {"key of 16", "{" + good + ",\"port\":2000,\"protocol\":3,\"key\":\"0123456789abcdef\"}",
         Announcement{"com.a", "A", 2000, 3, "0123456789abcdef", {}}},
        {"key with a control",
         "{" + good + ",\"port\":2000,\"protocol\":3,\"key\":\"" + kKey + "\\u0000\"}",
         std::nullopt},
        {"app with a trailing line feed", with("\"app\":\"com.a\\n\",\"name\":\"A\",\"port\":2000"),
         std::nullopt},
        {"empty app", with("\"app\":\"\",\"name\":\"A\",\"port\":2000"), std::nullopt},
        {"app over 256",
         with("\"app\":\"" + std::string(257, 'a') + "\",\"name\":\"A\",\"port\":2000"),
         std::nullopt},
        {"missing name", with("\"app\":\"com.a\",\"port\":2000"), std::nullopt},
        {"an array", "[1]", std::nullopt},
        {"over 4096 bytes",
         with(good + ",\"port\":2000,\"pad\":\"" + std::string(4096, ' ') + "\""), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Announcement::fromJson(c.text), c.read) << c.name;
    }

    std::string exactly = sample().json();
    exactly.insert(1, "\"pad\":\"\",");
    exactly.insert(8, Announcement::maxBytes - exactly.size(), ' ');
    ASSERT_EQ(exactly.size(), Announcement::maxBytes);
    EXPECT_EQ(Announcement::fromJson(exactly), sample()) << "4,096 bytes are read";
}

TEST(ConduoAnnouncement, KeysAre32LowercaseHexDigitsWithLeadingZeros) {
    ScriptedBits bits{{0x1, 0xABCDEF0123456789}};
    EXPECT_EQ(Announcement::makeKey(bits), "0000000000000001abcdef0123456789");

    std::mt19937_64 generator(7);
    const std::string first = Announcement::makeKey(generator);
    const std::string second = Announcement::makeKey(generator);
    EXPECT_NE(first, second);
    for (const std::string& key : {first, second}) {
        EXPECT_EQ(key.size(), 32u);
        EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
    }
}

}  // namespace
}  // namespace conduo::discovery_tests
