#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Support/CapturingLogSink.h"
#include "Support/FakeSocketFactory.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Drivers/PlugIn/PluginLink.h"

namespace veldrin::test::plugin_link_tests {
namespace {

using Lines = std::vector<std::string>;

// A link on fake sockets whose callbacks write readable lines: "count 2", "hello 1" (the
// hello came on the first peer's connection), "param 3 0.25".
class PluginLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        link.onConnectionCountChange = [this](int count) {
            events.push_back("count " + std::to_string(count));
        };
        link.onConnected = [this](PluginLink::Connection& connection) {
            for (std::size_t i = 0; i < connections.size(); ++i) {
                if (connections[i] == &connection) {
                    events.push_back("hello " + std::to_string(i + 1));
                }
            }
            connection.send({"answer"});
        };
        link.onParameter = [this](std::int64_t index, double value) {
            std::ostringstream line;
            line << "param " << index << " " << value;
            events.push_back(line.str());
        };
        link.start();
        ASSERT_NE(sockets.lastListener, nullptr);
    }

    // A plug-in connects; its connection is the newest one of the link.
    FakeStreamSocket& connectPeer() {
        FakeStreamSocket* peer = sockets.lastListener->connectPeer(StreamPeer{"", 0, 1000});
        connections.push_back(link.connections().back());
        return *peer;
    }

    Lines takeEvents() { return std::exchange(events, {}); }

    ManualScheduler scheduler;
    FakeSocketFactory sockets{scheduler};
    PluginLink link{sockets, scheduler, "/run/user/1000/Veldrin/plugin.sock"};
    Lines events;
    // Each peer's connection on the link's side, in the order they connected.
    std::vector<PluginLink::Connection*> connections;
};

TEST_F(PluginLinkTest, EachHelloReportsEveryOpenConnectionAndIsAnsweredOnItsOwnConnection) {
    FakeStreamSocket& first = connectPeer();
    EXPECT_EQ(takeEvents(), Lines{}) << "accepting reports nothing";
    first.peerSends("hello\n");
    EXPECT_EQ(takeEvents(), (Lines{"count 1", "hello 1"}));
    EXPECT_EQ(first.takeSent(), "answer\n");

    FakeStreamSocket& second = connectPeer();
    FakeStreamSocket& third = connectPeer();
    second.peerSends("hello\n");
    EXPECT_EQ(takeEvents(), (Lines{"count 3", "hello 2"}))
        << "a connection that hasn't said hello yet is counted";
    EXPECT_EQ(first.takeSent(), "");
    EXPECT_EQ(second.takeSent(), "answer\n");

    struct Case {
        const char* name;
        std::string line;
        bool isHello;
    };
    const Case cases[] = {
        {"further words", "hello world\n", true},
        {"an empty further part", "hello \n", true},
        {"invalid UTF-8 after it", "hello \xFF\xFE\n", true},
        {"capitalised", "Hello\n", false},
        {"carriage return", "hello\r\n", false},
        {"empty line", "\n", false},
        {"leading space", " hello\n", false},
    };
    for (const Case& c : cases) {
        third.peerSends(c.line);
        EXPECT_EQ(takeEvents(), c.isHello ? (Lines{"count 3", "hello 3"}) : Lines{}) << c.name;
    }
}

TEST_F(PluginLinkTest, ParamLinesAreParsedAndTheirValuesClamped) {
    FakeStreamSocket& peer = connectPeer();
    struct Case {
        std::string line;
        std::optional<std::string> event;
    };
    const Case cases[] = {
        {"param 3 0.25", "param 3 0.25"}, {"param 3 1.7", "param 3 1"},
        {"param 3 -2", "param 3 0"},      {"param 3 nan", "param 3 0"},
        {"param 3 inf", "param 3 1"},     {"param 3 1e-999", "param 3 0"},
        {"param 3 1e999", "param 3 1"},   {"param +4 +0.5", "param 4 0.5"},
        {"param -1 0.5", "param -1 0.5"}, {"param 40 1", "param 40 1"},
        {"param x 0.5", std::nullopt},    {"param 3", std::nullopt},
        {"param 3 0.5 1", std::nullopt},  {"param  3 0.5", std::nullopt},
        {"param 3 0.5 ", std::nullopt},   {"param 3.0 0.5", std::nullopt},
        {"param 3 0,5", std::nullopt},    {"param 99999999999999999999 0.5", std::nullopt},
        {"param 3 ", std::nullopt},       {"Param 3 0.5", std::nullopt},
        {"sync", std::nullopt},
    };
    for (const Case& c : cases) {
        peer.peerSends(c.line + "\n");
        EXPECT_EQ(takeEvents(), c.event ? Lines{*c.event} : Lines{}) << c.line;
    }
    EXPECT_EQ(peer.takeSent(), "") << "malformed lines get no answer";
}

TEST_F(PluginLinkTest, LinesAreFramedAcrossAndWithinReceives) {
    FakeStreamSocket& peer = connectPeer();
    peer.peerSends("param 1 0.");
    EXPECT_EQ(takeEvents(), Lines{}) << "no line before its newline";
    peer.peerSends("5\nparam 2 1\npar");
    EXPECT_EQ(takeEvents(), (Lines{"param 1 0.5", "param 2 1"}));
    peer.peerSends("am 3 0\n");
    EXPECT_EQ(takeEvents(), (Lines{"param 3 0"}));
}

TEST_F(PluginLinkTest, APlugInThatSendsMoreThanOneMebibyteWithoutANewlineIsCutOff) {
    FakeStreamSocket& patient = connectPeer();
    // Exactly 1 MiB including its newline still fits.
    const std::string line = "hello " + std::string(PluginLink::kMaxLineBytes - 7, 'x') + "\n";
    ASSERT_EQ(line.size(), PluginLink::kMaxLineBytes);
    patient.peerSends(line);
    EXPECT_EQ(takeEvents(), (Lines{"count 1", "hello 1"}));

    FakeStreamSocket& flooding = connectPeer();
    bool destroyed = false;
    flooding.onDestroyed = [&] { destroyed = true; };
    flooding.peerSends(std::string(PluginLink::kMaxLineBytes - 10, 'x'));
    EXPECT_EQ(takeEvents(), Lines{});
    // The complete line in the chunk that passes the cap is not handed on either.
    flooding.peerSends("\nhello\n" + std::string(10, 'x'));
    EXPECT_EQ(takeEvents(), Lines{"count 1"});
    EXPECT_EQ(link.connections().size(), 1u);
    scheduler.runDue();
    EXPECT_TRUE(destroyed) << "the connection is closed";
}

TEST_F(PluginLinkTest, ClosesAndStopReportTheRemainingCount) {
    FakeStreamSocket& first = connectPeer();
    FakeStreamSocket& second = connectPeer();
    FakeStreamSocket& third = connectPeer();
    second.peerShutsDownWrite();
    EXPECT_EQ(takeEvents(), Lines{"count 2"});
    first.fail(TransportError::Kind::lost, "reset");
    EXPECT_EQ(takeEvents(), Lines{"count 1"});
    scheduler.runDue();

    bool listenerGone = false;
    sockets.lastListener->destroyed = &listenerGone;
    link.stop();
    EXPECT_TRUE(listenerGone);
    EXPECT_FALSE(link.isListening());
    EXPECT_EQ(takeEvents(), Lines{"count 0"});
    third.peerSends("hello\n");
    EXPECT_EQ(takeEvents(), Lines{}) << "a stopped link hears nothing";

    link.start();
    EXPECT_TRUE(link.isListening()) << "starting again listens again";
}

TEST_F(PluginLinkTest, SendingWritesOneMessageAndKeepsEachLineWhole) {
    FakeStreamSocket& peer = connectPeer();
    PluginLink::Connection& connection = *link.connections().front();
    connection.send({"name 0 Two\nLines", "text 0 ", "text 1 a\tb\r", "sync"});
    EXPECT_EQ(peer.takeSent(), "name 0 Two Lines\ntext 0 \ntext 1 a\tb\r\nsync\n");

    peer.peerShutsDownWrite();
    connection.send({"late"});
    EXPECT_EQ(peer.takeSent(), "") << "nothing is sent after the connection closed";
}

TEST(PluginLinkListening, AListenerThatCantBeMadeLeavesTheLinkWithoutOneAndLogsWhy) {
    ManualScheduler scheduler;
    FakeSocketFactory sockets{scheduler};
    CapturingLogSink log;
    PluginLink link{sockets, scheduler, "/run/user/1000/Veldrin/plugin.sock"};
    sockets.nextBindError =
        TransportError{TransportError::Kind::refused, "plugin.sock is in use by another instance."};
    link.start();
    EXPECT_FALSE(link.isListening());
    EXPECT_EQ(log.messages("plugin"),
              Lines{"The plug-in socket isn't available: plugin.sock is in use by another "
                    "instance."});
    link.start();
    EXPECT_TRUE(link.isListening()) << "the next start tries again";
}

}  // namespace
}  // namespace veldrin::test::plugin_link_tests
