#include <gtest/gtest.h>

#include "Support/FakeSocketFactory.h"
#include "Support/FakeUAMixerEngine.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/SequentialRandomSource.h"
#include "VeldrinCore/Targets/UA/UAChannelWalk.h"
#include "VeldrinCore/Targets/UA/UAMixerCatalog.h"
#include "VeldrinCore/Targets/UA/UAMixerClient.h"

namespace veldrin::test::ua_mixer_catalog_tests {
namespace {

using Strings = std::vector<std::string>;

class UAMixerCatalogTest : public ::testing::Test {
  protected:
    // Runs everything due, as often as replies keep coming.
    void settle() {
        for (int i = 0; i < 10000 && scheduler.pendingCount() > 0; ++i) scheduler.runDue();
    }
    void load() {
        catalog.reload();
        settle();
    }
    Strings names() const {
        Strings result;
        for (const auto& channel : *catalog.channels()) result.push_back(channel.name);
        return result;
    }
    Strings channelPaths() const {
        Strings result;
        for (const auto& channel : *catalog.channels()) result.push_back(channel.path);
        return result;
    }
    void input(const std::string& path, Json name = nullptr, bool active = true) {
        engine.setValue(path + "/Active", active);
        if (!name.is_null()) engine.setValue(path + "/Name", name);
    }

    ManualScheduler scheduler;
    FakeSocketFactory sockets{scheduler};
    SequentialRandomSource random;
    InMemoryStore defaults;
    FakeUAMixerEngine engine{sockets, scheduler};
    UAMixerClient client{sockets, scheduler, random};
    UAMixerCatalog catalog{client, defaults};
};

TEST(UAChannelWalk, KeysSortByNumberThenText) {
    Strings keys = {"main", "10", "b", "2", "-1", "+3", "a"};
    UAChannelWalk::sortKeys(keys);
    EXPECT_EQ(keys, (Strings{"-1", "2", "+3", "10", "a", "b", "main"}));
}

TEST_F(UAMixerCatalogTest, WalksDevicesAndChannelsInKeyOrder) {
    for (const std::string device : {"10", "2", "main"}) {
        input("/devices/" + device + "/inputs/0", "In " + device);
    }
    engine.setValue("/devices/main/DeviceName", "Arrow");
    engine.setValue("/devices/10/DeviceOnline", false);
    input("/devices/2/inputs/10", "Ten");
    input("/devices/2/inputs/2", "Two");
    input("/devices/2/inputs/3", "Off", false);
    engine.setValue("/devices/2/inputs/4/Name", "No Active");
    engine.setValue("/devices/2/auxs/0/Mute", false);
    engine.setValue("/devices/2/auxs/x/Mute", false);
    engine.setValue("/devices/2/auxs/1/Name", "Verb");
    engine.setValue("/devices/2/outputs/0/IOType", "Line");
    engine.setValue("/devices/2/outputs/1/IOType", "Monitor");
    engine.setValue("/devices/2/outputs/1/Name", "Speakers");
    load();

    EXPECT_EQ(channelPaths(),
              (Strings{"/devices/2/inputs/0", "/devices/2/inputs/2", "/devices/2/inputs/10",
                       "/devices/2/auxs/0", "/devices/2/auxs/1", "/devices/2/auxs/x",
                       "/devices/2/outputs/1", "/devices/main/inputs/0"}));
    EXPECT_EQ(names(),
              (Strings{"In 2", "Two", "Ten", "AUX 1", "Verb", "AUX 0", "Monitor", "In main"}));
    EXPECT_EQ(catalog.channel("/devices/2/inputs/0")->deviceName, "Apollo");
    EXPECT_EQ(catalog.channel("/devices/main/inputs/0")->deviceName, "Arrow");
    EXPECT_EQ(catalog.channel("/devices/2/outputs/1")->kind, UAChannel::Kind::monitor);
    EXPECT_EQ(catalog.channel("/devices/2/inputs/0/"), nullptr);
    EXPECT_EQ(catalog.channelName("/devices/2/auxs/1"), "Verb");
    EXPECT_TRUE(catalog.hasLoaded());
    EXPECT_EQ(*catalog.loadError(), std::nullopt);
}

// Keys that are no readable path are passed over without asking the engine, each at once; a
// long list of them must not nest one call per key.
TEST_F(UAMixerCatalogTest, ALongListOfUnreadableKeysIsWalkedWithoutDeepening) {
    for (int i = 0; i < 10000; ++i) engine.addNode("/devices/k " + std::to_string(i));
    input("/devices/k/inputs/0", "Vocal");
    load();
    EXPECT_EQ(names(), Strings{"Vocal"});
    EXPECT_FALSE(*catalog.isLoading());
}

TEST_F(UAMixerCatalogTest, InputNames) {
    struct Case {
        Json name, stereoName, stereo;
        const char* expected;
    };
    const Case cases[] = {
        {"Mic 1", nullptr, nullptr, "Mic 1"},   {"Mic 1", " Mic 1/2 ", true, "Mic 1/2"},
        {"Mic 1", "Mic 1/2", false, "Mic 1"},   {"Mic 1", "Vocals", false, "Vocals"},
        {nullptr, nullptr, nullptr, "Channel"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string path = "/devices/0/inputs/" + std::to_string(i);
        input(path, cases[i].name);
        if (!cases[i].stereoName.is_null())
            engine.setValue(path + "/StereoName", cases[i].stereoName);
        if (!cases[i].stereo.is_null()) engine.setValue(path + "/Stereo", cases[i].stereo);
    }
    load();
    ASSERT_EQ(catalog.channels()->size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ((*catalog.channels())[i].name, cases[i].expected) << "input " << i;
    }
}

TEST_F(UAMixerCatalogTest, SendsPreampsAndInserts) {
    input("/devices/0/inputs/0", nullptr, false);  // inactive: its sends are not read
    engine.setValue("/devices/0/inputs/0/sends/0/Name", "Wrong");
    input("/devices/0/inputs/1");
    engine.setValue("/devices/0/inputs/1/sends/0/Name", "Cue");
    engine.setValue("/devices/0/inputs/1/sends/5/Mute", false);  // no name, second place
    engine.setValue("/devices/0/inputs/1/preamps/0/GainTapered", 0.5);
    engine.setValue("/devices/0/inputs/1/preamps/0/HiZ", false);
    engine.setValue("/devices/0/inputs/1/preamps/0/Pad", false);
    engine.setValue("/devices/0/inputs/1/effects/0/EffectName", "UAD EQ");
    engine.setValue("/devices/0/inputs/1/effects/0/parameters/1/Name", "Gain");
    engine.setValue("/devices/0/inputs/1/effects/0/parameters/x/Name", "Skipped");
    engine.setValue("/devices/0/inputs/1/effects/0/parameters/0/Value", 1);  // no Name
    engine.setValue("/devices/0/inputs/1/effects/1/EffectName", "UADEQ");
    engine.setValue("/devices/0/inputs/1/effects/2/EffectName", "");
    engine.setValue("/devices/0/inputs/1/effects/y/EffectName", "Not a slot");
    input("/devices/0/inputs/2");
    engine.setValue("/devices/0/inputs/2/preamps/1/GainTapered", 0.5);
    load();

    const UAChannel* first = catalog.channel("/devices/0/inputs/1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sends, (Strings{"Cue", "Send 2"}));
    EXPECT_TRUE(first->hasPreamp);
    EXPECT_EQ(first->preampSwitches, (Strings{"Pad", "HiZ"}));
    EXPECT_EQ(first->inserts, (std::vector<UAInsert>{{0, "EQ", {{1, "Gain"}}}, {1, "UADEQ", {}}}));
    const UAChannel* second = catalog.channel("/devices/0/inputs/2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->sends, first->sends) << "one send-name read per device";
    EXPECT_FALSE(second->hasPreamp);
    EXPECT_TRUE(second->preampSwitches.empty());
}

TEST_F(UAMixerCatalogTest, AFailedLoadKeepsTheOldListAndSaysWhy) {
    engine.stop();
    load();
    EXPECT_EQ(*catalog.loadError(), std::string(UAMixerCatalog::kLoadError));
    EXPECT_FALSE(catalog.hasLoaded());
    EXPECT_FALSE(*catalog.isLoading());

    engine.start();
    input("/devices/0/inputs/0", "Mic");
    catalog.loadIfNeeded();
    settle();
    EXPECT_EQ(names(), Strings{"Mic"});
    EXPECT_EQ(*catalog.loadError(), std::nullopt);
    const auto cached = defaults.documentValue(UAMixerCatalog::kCacheKey);
    ASSERT_TRUE(cached.has_value());

    engine.takeCommands();
    catalog.loadIfNeeded();
    settle();
    EXPECT_TRUE(engine.takeCommands().empty()) << "loaded once in this run";

    // The engine now has nothing to offer: the old list and cache stay.
    engine.setValue("/devices/0/inputs/0/Active", false);
    load();
    EXPECT_EQ(names(), Strings{"Mic"});
    EXPECT_EQ(*catalog.loadError(), std::string(UAMixerCatalog::kLoadError));
    EXPECT_TRUE(catalog.hasLoaded());
    EXPECT_EQ(defaults.documentValue(UAMixerCatalog::kCacheKey), cached);

    // The next catalog starts from the cache.
    UAMixerCatalog next{client, defaults};
    EXPECT_EQ(next.channelName("/devices/0/inputs/0"), "Mic");
    EXPECT_FALSE(next.hasLoaded());
}

TEST_F(UAMixerCatalogTest, ALoadStartedWhileOneRunsDoesNothing) {
    input("/devices/0/inputs/0", "Mic");
    catalog.reload();
    catalog.reload();
    EXPECT_TRUE(*catalog.isLoading());
    settle();
    EXPECT_EQ(engine.commands.front(), "get /devices");
    EXPECT_EQ(std::count(engine.commands.begin(), engine.commands.end(), "get /devices"), 1);
}

TEST_F(UAMixerCatalogTest, AnUndecodableCacheLeavesTheCatalogEmpty) {
    defaults.setString(UAMixerCatalog::kCacheKey, R"([{"path":"/devices/0/inputs/0"}])");
    UAMixerCatalog fresh{client, defaults};
    EXPECT_TRUE(fresh.channels()->empty());
}

TEST_F(UAMixerCatalogTest, WatchingTheConnectionFollowsTheEngine) {
    catalog.watchConnection();
    catalog.watchConnection();
    settle();
    EXPECT_TRUE(*catalog.isConnected());
    engine.stop();
    settle();
    EXPECT_FALSE(*catalog.isConnected());
    engine.start();
    scheduler.advance(3);
    settle();
    EXPECT_TRUE(*catalog.isConnected());
    EXPECT_EQ(engine.connectionCount, 2) << "one observer, one reconnection";
    EXPECT_TRUE(engine.commands.empty()) << "a change of connection starts no load";
}

}  // namespace
}  // namespace veldrin::test::ua_mixer_catalog_tests
