#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Support/FakeSocketFactory.h"
#include "Support/FakeUAMixerEngine.h"
#include "Support/ManualScheduler.h"
#include "Support/SequentialRandomSource.h"
#include "VeldrinCore/Targets/UA/UAMixerClient.h"

namespace veldrin::test::ua_mixer_client_tests {
namespace {

using namespace std::string_literals;
using Strings = std::vector<std::string>;

// What a read returned, once it returned.
struct ReadResult {
    bool answered = false;
    std::optional<Json> data;
    int calls = 0;
};

class UAMixerClientTest : public ::testing::Test {
  protected:
    UAMixerClient::Reply recordInto(ReadResult& result) {
        return [&result](const std::optional<Json>& data) {
            result.answered = true;
            result.data = data;
            ++result.calls;
        };
    }
    // Lets the engine and the client exchange everything that is due.
    void settle() { scheduler.runDue(); }

    ManualScheduler scheduler;
    FakeSocketFactory sockets{scheduler};
    SequentialRandomSource random;
    FakeUAMixerEngine engine{sockets, scheduler};
    UAMixerClient client{sockets, scheduler, random};
    std::vector<Connection> kept;
};

TEST_F(UAMixerClientTest, ConnectsLazilyToTheEnginesPortOnLoopback) {
    settle();
    EXPECT_TRUE(sockets.connectAttempts.empty());
    client.set("/a", 1.0);
    EXPECT_TRUE(sockets.connectAttempts.empty());

    kept.push_back(client.subscribe("/devices/0/inputs/0/Mute", [](const Json&) {}));
    settle();
    EXPECT_EQ(sockets.connectAttempts, Strings{"127.0.0.1:4710"});
    EXPECT_TRUE(client.isConnected());
}

TEST(UAMixerClient, SendsExactCommandBytes) {
    ManualScheduler scheduler;
    FakeSocketFactory sockets{scheduler};
    SequentialRandomSource random;
    UAMixerClient client{sockets, scheduler, random};

    Connection subscription = client.subscribe("/devices/0/inputs/3/Mute", [](const Json&) {});
    client.get("/devices", [](const std::optional<Json>&) {});
    FakeStreamSocket& socket = *sockets.lastConnection;
    socket.acceptConnection();
    EXPECT_EQ(socket.takeSent(), "subscribe /devices/0/inputs/3/Mute\0get /devices\0"s);

    client.set("/devices/0/inputs/3/FaderLevelTapered", 0.25);
    client.set("/devices/0/inputs/3/Pan", 1.0);
    client.setInteger("/devices/0/AltMonSelection", 3);
    client.setBool("/devices/0/inputs/3/Mute", true);
    client.set("/devices/0/inputs/3/Pan", std::nan(""));
    client.refreshSubscribedValues();
    subscription.disconnect();
    EXPECT_EQ(socket.takeSent(),
              "set /devices/0/inputs/3/FaderLevelTapered/value 0.25\0"
              "set /devices/0/inputs/3/Pan/value 1.0\0"
              "set /devices/0/AltMonSelection/value 3\0"
              "set /devices/0/inputs/3/Mute/value true\0"
              "get /devices/0/inputs/3/Mute/value\0"
              "unsubscribe /devices/0/inputs/3/Mute\0"s);
}

TEST_F(UAMixerClientTest, PathsThatWouldBreakACommandAreNeverSent) {
    std::vector<Json> heard;
    kept.push_back(client.subscribe("/ok", [&](const Json& value) { heard.push_back(value); }));
    settle();
    engine.takeCommands();

    const Strings badPaths = {"/a\0get /b"s, "/a b", "/a\nget /b", "/a\x01"};
    for (const auto& path : badPaths) {
        ReadResult read;
        kept.push_back(client.subscribe(path, [](const Json&) {}));
        client.get(path, recordInto(read));
        client.set(path, 0.5);
        client.setBool(path, true);
        EXPECT_TRUE(read.answered) << "a read of a bad path answers nothing at once";
        EXPECT_EQ(read.data, std::nullopt);
    }
    client.refreshSubscribedValues();
    settle();
    EXPECT_EQ(engine.takeCommands(), Strings{"get /ok/value"});
}

TEST_F(UAMixerClientTest, FramesAreSplitAtNulAcrossReadsAndJunkIsSkipped) {
    std::vector<Json> heard;
    kept.push_back(client.subscribe("/a/b", [&](const Json& value) { heard.push_back(value); }));
    settle();

    // Two frames in one read, then a frame split over two reads, with junk between.
    engine.sendRaw(R"({"path":"/a/b/value","data":1})"s + '\0' +
                   R"({"path":"/a/b/value","data":2})" + '\0' + R"({"path":"/a/b/va)");
    settle();
    EXPECT_EQ(heard, (std::vector<Json>{1, 2}));
    engine.sendRaw(R"(lue","data":3})"s + '\0' + '\0' + "{}" + '\0' + R"({"path":7})" + '\0' +
                   "not json" + '\0' + R"([1])" + '\0' + R"({"path":"/a/b/value","data":4})" +
                   '\0' + R"({"path":"/a/b/value","data":5})");
    settle();
    EXPECT_EQ(heard, (std::vector<Json>{1, 2, 3, 4}));
    engine.sendRaw("\0"s);
    settle();
    EXPECT_EQ(heard, (std::vector<Json>{1, 2, 3, 4, 5}));
}

TEST_F(UAMixerClientTest, ValuesReachSubscribersAndTheAnyValueHandler) {
    std::vector<Json> first, second;
    std::vector<std::pair<std::string, Json>> any;
    client.onAnyValue = [&](const std::string& path, const Json& value) {
        any.emplace_back(path, value);
    };
    kept.push_back(client.subscribe("/a/b", [&](const Json& value) { first.push_back(value); }));
    kept.push_back(client.subscribe("/a/b", [&](const Json& value) { second.push_back(value); }));
    settle();
    EXPECT_EQ(engine.takeCommands(), Strings{"subscribe /a/b"}) << "one subscribe per path";

    engine.setValue("/a/b", 0.5);
    engine.sendRaw(R"({"path":"/a/b/value"})"s + '\0');                        // no data
    engine.sendRaw(R"({"path":"/a/b/value","data":null,"error":1})"s + '\0');  // null is data
    engine.sendRaw(R"({"path":"/x/y/value","data":true})"s + '\0');            // not followed
    settle();
    EXPECT_EQ(first, (std::vector<Json>{0.5, nullptr}));
    EXPECT_EQ(second, first);
    EXPECT_EQ(any, (std::vector<std::pair<std::string, Json>>{
                       {"/a/b", 0.5}, {"/a/b", nullptr}, {"/x/y", true}}));

    // A later subscriber of a followed path hears the last value at once; a path that was
    // only seen through onAnyValue has no cached value.
    std::vector<Json> late, other;
    kept.push_back(client.subscribe("/a/b", [&](const Json& value) { late.push_back(value); }));
    kept.push_back(client.subscribe("/x/y", [&](const Json& value) { other.push_back(value); }));
    EXPECT_EQ(late, (std::vector<Json>{nullptr}));
    EXPECT_TRUE(other.empty());
}

TEST_F(UAMixerClientTest, TheLastHandlerToLeaveUnsubscribesAndForgetsTheValue) {
    Connection one = client.subscribe("/a/b", [](const Json&) {});
    Connection two = client.subscribe("/a/b", [](const Json&) {});
    settle();
    engine.setValue("/a/b", 1);
    settle();
    engine.takeCommands();

    one.disconnect();
    one.disconnect();
    settle();
    EXPECT_TRUE(engine.takeCommands().empty());

    two.disconnect();
    settle();
    EXPECT_EQ(engine.takeCommands(), Strings{"unsubscribe /a/b"});

    std::vector<Json> fresh;
    kept.push_back(client.subscribe("/a/b", [&](const Json& value) { fresh.push_back(value); }));
    EXPECT_TRUE(fresh.empty()) << "the cached value left with the last handler";
}

TEST_F(UAMixerClientTest, ReadersOfOnePathShareOneCommandAndOneReply) {
    engine.setValue("/devices/0/DeviceName", "Apollo x8");
    ReadResult first, second;
    client.get("/devices/0", recordInto(first));
    client.get("/devices/0", recordInto(second));
    settle();
    EXPECT_EQ(engine.takeCommands(), Strings{"get /devices/0"});
    ASSERT_TRUE(first.answered);
    EXPECT_EQ(first.data, second.data);
    EXPECT_EQ(first.data->at("properties").at("DeviceName").at("value"), "Apollo x8");

    scheduler.advance(10);
    EXPECT_EQ(first.calls, 1) << "a waiter is answered exactly once";
}

TEST_F(UAMixerClientTest, AnErrorReplyAnswersWithNothingEvenWithData) {
    ReadResult read;
    client.get("/nowhere", recordInto(read));
    kept.push_back(client.subscribe("/c", [](const Json&) {}));
    settle();
    EXPECT_TRUE(read.answered);
    EXPECT_EQ(read.data, std::nullopt);

    ReadResult withData;
    client.get("/d", recordInto(withData));
    engine.silentPaths.insert("/d");
    settle();
    engine.sendRaw(R"({"path":"/d","data":{"x":1},"error":"gone"})"s + '\0');
    settle();
    EXPECT_TRUE(withData.answered);
    EXPECT_EQ(withData.data, std::nullopt);
}

TEST_F(UAMixerClientTest, AReadOfValueUpdatesSubscribersAndAnswersItsWaiters) {
    engine.setValue("/x", 0.75);
    std::vector<Json> heard;
    kept.push_back(client.subscribe("/x", [&](const Json& value) { heard.push_back(value); }));
    ReadResult read;
    client.get("/x/value", recordInto(read));
    settle();
    EXPECT_EQ(read.data, Json(0.75));
    EXPECT_EQ(heard, std::vector<Json>{0.75});
}

TEST_F(UAMixerClientTest, ASilentEngineLetsAReadTimeOutAfterThreeSeconds) {
    engine.silentPaths.insert("/slow");
    ReadResult read;
    client.get("/slow", recordInto(read));
    settle();
    scheduler.advance(2.999);
    EXPECT_FALSE(read.answered);
    scheduler.advance(0.001);
    EXPECT_TRUE(read.answered);
    EXPECT_EQ(read.data, std::nullopt);

    // A late reply finds no waiter and changes nothing.
    engine.sendRaw(R"({"path":"/slow","data":1})"s + '\0');
    settle();
    EXPECT_EQ(read.calls, 1);
}

TEST_F(UAMixerClientTest, AReadWhileTheEngineIsDownEndsAsSoonAsTheAttemptFails) {
    engine.stop();
    ReadResult read;
    client.get("/devices", recordInto(read));
    settle();
    EXPECT_TRUE(read.answered);
    EXPECT_EQ(read.data, std::nullopt);
    EXPECT_DOUBLE_EQ(scheduler.now(), 0.0);
}

TEST_F(UAMixerClientTest, ReconnectsEveryThreeSecondsAndResubscribesBeforeQueuedReads) {
    std::vector<bool> heard;
    kept.push_back(client.observeConnection([&](bool connected) { heard.push_back(connected); }));
    kept.push_back(client.subscribe("/a", [](const Json&) {}));
    kept.push_back(client.subscribe("/b", [](const Json&) {}));
    settle();
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    engine.takeCommands();

    engine.stop();
    settle();
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(client.isConnected());
    client.set("/a", 0.5);  // dropped, not queued

    scheduler.advance(2.9);
    EXPECT_EQ(engine.connectionCount, 1);
    scheduler.advance(0.1);
    EXPECT_EQ(engine.connectionCount, 2);
    EXPECT_EQ(heard, (std::vector<bool>{true, false, false})) << "false once per failed attempt";

    engine.start();
    ReadResult queued;
    std::string sentWhenTold;
    kept.push_back(client.observeConnection([&](bool connected) {
        if (connected) sentWhenTold = sockets.lastConnection->sent;
    }));
    engine.silentPaths.insert("/q");
    client.get("/q", recordInto(queued));  // connects at once, queued until ready
    settle();
    EXPECT_EQ(engine.connectionCount, 3);
    EXPECT_EQ(engine.takeCommands(), (Strings{"subscribe /a", "subscribe /b", "get /q"}));
    EXPECT_EQ(heard, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(sentWhenTold, "subscribe /a\0subscribe /b\0get /q\0"s)
        << "observers hear true after the subscriptions and queued reads went out";
}

TEST_F(UAMixerClientTest, WithoutSubscribersOrObserversADropLeavesTheClientIdle) {
    Connection subscription = client.subscribe("/a", [](const Json&) {});
    settle();
    subscription.disconnect();
    settle();
    EXPECT_TRUE(client.isConnected()) << "removing the last user keeps the link open";

    engine.stop();
    settle();
    scheduler.advance(30);
    EXPECT_EQ(engine.connectionCount, 1);

    engine.start();
    ReadResult read;
    client.get("/a", recordInto(read));
    settle();
    EXPECT_EQ(engine.connectionCount, 2);
    EXPECT_TRUE(client.isConnected());
}

TEST_F(UAMixerClientTest, ADropAnswersPendingAndQueuedReadsWithNothing) {
    engine.silentPaths.insert("/p");
    ReadResult pending;
    client.get("/p", recordInto(pending));
    settle();
    engine.stop();
    settle();
    EXPECT_TRUE(pending.answered);
    EXPECT_EQ(pending.data, std::nullopt);
}

TEST_F(UAMixerClientTest, CloseEndsForGood) {
    engine.silentPaths.insert("/p");
    std::vector<Json> heard;
    kept.push_back(client.subscribe("/a", [&](const Json& value) { heard.push_back(value); }));
    ReadResult pending;
    client.get("/p", recordInto(pending));
    settle();

    client.close();
    EXPECT_TRUE(pending.answered);
    EXPECT_FALSE(client.isConnected());
    scheduler.advance(30);
    EXPECT_EQ(engine.connectionCount, 1);

    std::vector<bool> told;
    kept.push_back(client.observeConnection([&](bool connected) { told.push_back(connected); }));
    EXPECT_EQ(told, std::vector<bool>{false});
    ReadResult late;
    client.get("/x", recordInto(late));
    settle();
    EXPECT_FALSE(late.answered);
    scheduler.advance(3);
    EXPECT_TRUE(late.answered);
    EXPECT_EQ(engine.connectionCount, 1);
    EXPECT_TRUE(heard.empty());
}

TEST_F(UAMixerClientTest, AHandlerMayCloseTheClientWhileFramesAreBeingDispatched) {
    int calls = 0;
    kept.push_back(client.subscribe("/a", [&](const Json&) {
        ++calls;
        client.close();
    }));
    settle();
    engine.sendRaw(R"({"path":"/a/value","data":1})"s + '\0' + R"({"path":"/a/value","data":2})" +
                   '\0');
    settle();
    EXPECT_EQ(calls, 1);
}

TEST(UAMixerClient, SubscriptionsAndObserversMayOutliveTheClient) {
    ManualScheduler scheduler;
    FakeSocketFactory sockets{scheduler};
    SequentialRandomSource random;
    Connection subscription;
    Connection observer;
    {
        UAMixerClient client{sockets, scheduler, random};
        subscription = client.subscribe("/a", [](const Json&) {});
        observer = client.observeConnection([](bool) {});
        EXPECT_TRUE(subscription.isConnected());
    }
    subscription.disconnect();  // must not reach the destroyed client
    observer = Connection();
    EXPECT_FALSE(subscription.isConnected());
}

TEST(UAMixerClient, APeerThatNeverEndsAFrameIsDroppedAtTheCap) {
    ManualScheduler scheduler;
    FakeSocketFactory sockets{scheduler};
    SequentialRandomSource random;
    FakeUAMixerEngine engine{sockets, scheduler};
    UAMixerClient::Options options;
    options.bufferCapacity = 1024;
    UAMixerClient client{sockets, scheduler, random, options};
    std::vector<Connection> kept;
    std::vector<Json> heard;
    kept.push_back(client.subscribe("/a", [&](const Json& value) { heard.push_back(value); }));
    scheduler.runDue();

    engine.sendRaw(std::string(1024, 'x'));
    scheduler.runDue();
    EXPECT_TRUE(client.isConnected());
    engine.sendRaw("y");
    scheduler.runDue();
    EXPECT_FALSE(client.isConnected());

    // The next connection starts with an empty buffer.
    scheduler.advance(3);
    EXPECT_TRUE(client.isConnected());
    engine.setValue("/a", 1);
    scheduler.runDue();
    EXPECT_EQ(heard, std::vector<Json>{1});
}

}  // namespace
}  // namespace veldrin::test::ua_mixer_client_tests
