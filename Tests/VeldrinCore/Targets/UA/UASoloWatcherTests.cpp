#include <gtest/gtest.h>

#include "Support/FakeSocketFactory.h"
#include "Support/FakeUAMixerEngine.h"
#include "Support/ManualScheduler.h"
#include "Support/SequentialRandomSource.h"
#include "VeldrinCore/Targets/UA/UAMixerClient.h"
#include "VeldrinCore/Targets/UA/UASoloWatcher.h"

namespace veldrin::test::ua_solo_watcher_tests {
namespace {

using Soloed = std::set<std::string>;
using Strings = std::vector<std::string>;

class UASoloWatcherTest : public ::testing::Test {
  protected:
    UASoloWatcherTest() {
        for (int i = 0; i < 4; ++i) {
            engine.setValue("/devices/0/inputs/" + std::to_string(i) + "/Solo", false);
        }
    }
    void settle() { scheduler.runDue(); }

    ManualScheduler scheduler;
    FakeSocketFactory sockets{scheduler};
    SequentialRandomSource random;
    FakeUAMixerEngine engine{sockets, scheduler};
    UAMixerClient client{sockets, scheduler, random};
    UASoloWatcher watcher{client, random};
    std::vector<Connection> kept;
};

TEST_F(UASoloWatcherTest, OneWatchPerDeviceTellsEveryObserver) {
    std::vector<Soloed> first, second;
    kept.push_back(watcher.observe("/devices/0", [&](const Soloed& s) { first.push_back(s); }));
    settle();
    kept.push_back(watcher.observe("/devices/0", [&](const Soloed& s) { second.push_back(s); }));
    EXPECT_EQ(second, std::vector<Soloed>{{}}) << "a later observer hears the set at once";
    settle();
    const auto commands = engine.takeCommands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "get /devices/0/inputs"), 1);
    EXPECT_EQ(engine.subscriptions.size(), 4u);

    engine.setValue("/devices/0/inputs/3/Solo", true);
    engine.setValue("/devices/0/inputs/3/Solo", 1);      // still on: nothing new
    engine.setValue("/devices/0/inputs/1/Solo", "yes");  // an odd value counts as off
    settle();
    EXPECT_EQ(first, (std::vector<Soloed>{{"/devices/0/inputs/3"}}));
    engine.setValue("/devices/0/inputs/3/Solo", false);
    settle();
    EXPECT_EQ(first, (std::vector<Soloed>{{"/devices/0/inputs/3"}, {}}));
    EXPECT_EQ(second, (std::vector<Soloed>{{}, {"/devices/0/inputs/3"}, {}}));
}

TEST_F(UASoloWatcherTest, TheLastObserverToLeaveEndsTheWatch) {
    Connection one = watcher.observe("/devices/0", [](const Soloed&) {});
    Connection two = watcher.observe("/devices/0", [](const Soloed&) {});
    settle();
    engine.setValue("/devices/0/inputs/2/Solo", true);
    settle();
    engine.takeCommands();

    one.disconnect();
    one.disconnect();
    settle();
    EXPECT_TRUE(engine.takeCommands().empty());

    two.disconnect();
    settle();
    EXPECT_EQ(engine.takeCommands().size(), 4u);
    EXPECT_TRUE(engine.subscriptions.empty());

    std::vector<Soloed> heard;
    kept.push_back(watcher.observe("/devices/0", [&](const Soloed& s) { heard.push_back(s); }));
    settle();
    EXPECT_TRUE(heard.empty()) << "the old set was forgotten; a new watch starts";
    engine.setValue("/devices/0/inputs/2/Solo", true);
    settle();
    EXPECT_EQ(heard, std::vector<Soloed>{{"/devices/0/inputs/2"}});
}

TEST_F(UASoloWatcherTest, ADeviceWithoutChildrenIsNotWatched) {
    engine.setValue("/devices/1/DeviceName", "x");
    kept.push_back(watcher.observe("/devices/1", [](const Soloed&) {}));
    settle();
    EXPECT_TRUE(engine.subscriptions.empty());
}

TEST_F(UASoloWatcherTest, AWatchThatFoundTheEngineAwayStartsWhenItComesBack) {
    engine.stop();
    std::vector<Soloed> heard;
    kept.push_back(watcher.observe("/devices/0", [&](const Soloed& s) { heard.push_back(s); }));
    settle();
    EXPECT_TRUE(heard.empty());

    engine.start();
    scheduler.advance(3);
    settle();
    EXPECT_EQ(engine.subscriptions.size(), 4u);
    engine.setValue("/devices/0/inputs/1/Solo", true);
    settle();
    EXPECT_EQ(heard, std::vector<Soloed>{{"/devices/0/inputs/1"}});

    // Once watching, a reconnection resubscribes through the client, not a second watch.
    engine.stop();
    settle();
    engine.start();
    engine.takeCommands();
    scheduler.advance(3);
    settle();
    const auto commands = engine.takeCommands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "get /devices/0/inputs"), 0);
    EXPECT_EQ(engine.subscriptions.size(), 4u);
}

}  // namespace
}  // namespace veldrin::test::ua_solo_watcher_tests
