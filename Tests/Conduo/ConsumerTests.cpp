#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Conduo/ConduoConsumer.h"
#include "ConduoPrinting.h"
#include "Support/CapturingLogSink.h"
#include "Support/FakeLocalPeers.h"
#include "Support/FakeNotificationBus.h"
#include "Support/FakeSocketFactory.h"
#include "Support/ManualScheduler.h"

namespace conduo::consumer_tests {
namespace {

using veldrin::BusNotification;
using veldrin::test::FakeLocalPeers;
using veldrin::test::FakeNotificationBus;
using veldrin::test::FakeSocketFactory;
using veldrin::test::FakeStreamSocket;
using veldrin::test::ManualScheduler;

constexpr std::int64_t kOwnPid = 100;
constexpr std::int64_t kProviderPid = 4242;
const std::string kKey = "00112233445566778899aabbccddeeff";

Control level(const std::string& id, std::optional<double> value = std::nullopt,
              bool readOnly = false) {
    return Control::make(id, id, Control::Kind::level(), value, std::nullopt, std::nullopt,
                         std::nullopt, std::nullopt, readOnly);
}
Control steps(const std::string& id, bool readOnly = false) {
    return Control::make(id, id, Control::Kind::steps(), std::nullopt, std::nullopt, std::nullopt,
                         std::nullopt, std::nullopt, readOnly);
}
Control meter(const std::string& id, int channels = 1) {
    return Control::make(id, id, Control::Kind::meter(), std::nullopt, std::nullopt, std::nullopt,
                         std::nullopt, channels);
}
Control toggle(const std::string& id) {
    return Control::make(id, id, Control::Kind::toggle());
}

// Every message in what the code under test wrote to `socket` since the last look.
std::vector<Message> sentMessages(FakeStreamSocket& socket) {
    std::vector<Message> messages;
    const std::string sent = socket.takeSent();
    std::size_t start = 0;
    for (std::size_t end = sent.find('\n'); end != std::string::npos;
         end = sent.find('\n', start)) {
        auto decoded = Message::decode(sent.substr(start, end - start));
        if (auto* message = std::get_if<Message>(&decoded)) messages.push_back(*message);
        start = end + 1;
    }
    return messages;
}

Hello peerHello(const std::string& app, const std::string& name) {
    return Hello{app, name, std::nullopt, 3, std::nullopt};
}

std::vector<Message> subscribe(const std::string& id, bool on) {
    return {Message{Message::MeterSubscribe{id, on}}};
}

Message error(const std::string& text) {
    return Message{Message::Error{text}};
}

// A consumer on a fake session bus and fake loopback sockets; the test plays the providers.
class ConduoConsumerTest : public ::testing::Test {
  protected:
    ConduoConsumerTest() {
        consumer.onChange = [this](const ConduoConsumer::Provider& p) { changes.push_back(p); };
        consumer.onMeter = [this](const std::string& app, const std::string& id,
                                  const std::vector<double>& levels) {
            meters.push_back({app, id, levels});
        };
        consumer.onError = [this](const std::string& app, const std::string& text) {
            errors.push_back(app + ": " + text);
        };
    }

    Announcement announcement(const std::string& app, int port, int protocol = 3) const {
        return Announcement{app,      app + " Name", static_cast<std::uint16_t>(port),
                            protocol, kKey,          std::nullopt};
    }
    // An announcement posted on the bus by process `pid`.
    void announce(const Announcement& a, std::int64_t pid = kProviderPid) {
        FakeNotificationBus::postFrom(*session,
                                      BusNotification{discovery.announceName(), a.json(), pid});
    }
    void goodbye(const Announcement& a) {
        FakeNotificationBus::postFrom(
            *session, BusNotification{discovery.goodbyeName(), a.json(), kProviderPid});
    }
    std::size_t queries() const {
        std::size_t count = 0;
        for (const auto& n : session->posted) count += n.name == discovery.queryName() ? 1 : 0;
        return count;
    }

    // Announces, accepts the connection and returns its socket (after the consumer's hello).
    FakeStreamSocket* accept(const Announcement& a) {
        const auto before = sockets.connectAttempts.size();
        announce(a);
        if (sockets.connectAttempts.size() == before) return nullptr;
        FakeStreamSocket* socket = sockets.lastConnection;
        socket->acceptConnection();
        return socket;
    }
    // A provider that has said hello and sent its controls.
    FakeStreamSocket* ready(const Announcement& a, const std::vector<Control>& controls) {
        FakeStreamSocket* socket = accept(a);
        socket->takeSent();
        say(*socket, Message{Hello{a.app, a.name, "2.0", 3, std::nullopt}});
        say(*socket, Message{Message::Controls{controls}});
        return socket;
    }
    static void say(FakeStreamSocket& socket, const Message& message) {
        socket.peerSends(message.encoded());
    }

    struct MeterCall {
        std::string app, id;
        std::vector<double> levels;
        bool operator==(const MeterCall&) const = default;
    };

    ManualScheduler scheduler;
    FakeSocketFactory sockets{scheduler};
    conduo::DrainingConnections draining{scheduler};
    std::shared_ptr<FakeNotificationBus::Session> session =
        std::make_shared<FakeNotificationBus::Session>();
    FakeNotificationBus bus{session, kOwnPid};
    FakeLocalPeers peers;
    Discovery discovery = Discovery::standard();
    ConduoConsumer consumer{
        {bus, sockets, scheduler, draining, peers}, "veldrin.desktop", "Veldrin", "1.0", discovery};
    std::vector<ConduoConsumer::Provider> changes;
    std::vector<MeterCall> meters;
    std::vector<std::string> errors;
};

TEST_F(ConduoConsumerTest, ActsOnlyOnPlausibleAnnouncementsOfProtocolThreeAndAbove) {
    peers.processes["org.example.Running"] = {kProviderPid, 7};
    peers.processes["org.example.Other"] = {9};
    peers.foreignPorts = {50005};
    const struct {
        const char* name;
        Announcement announcement;
        bool connects;
    } cases[] = {
        {"protocol 2", announcement("org.example.Old", 50001, 2), false},
        {"protocol 3", announcement("org.example.Three", 50002, 3), true},
        {"protocol 4", announcement("org.example.Four", 50003, 4), true},
        {"own app id", announcement("veldrin.desktop", 50004), false},
        {"listener of another user", announcement("org.example.Foreign", 50005), false},
        {"running app, bus pid is one of its processes", announcement("org.example.Running", 50006),
         true},
        {"running app, bus pid is not its process", announcement("org.example.Other", 50007),
         false},
    };
    consumer.start();
    for (const auto& c : cases) {
        const auto before = sockets.connectAttempts.size();
        announce(c.announcement);
        EXPECT_EQ(sockets.connectAttempts.size() > before, c.connects) << c.name;
    }
}

TEST_F(ConduoConsumerTest, TheBusVerifiedPidCountsNotTheOneWrittenInTheAnnouncement) {
    peers.processes["org.example.App"] = {kProviderPid};
    consumer.start();
    auto claimed = announcement("org.example.App", 50001);
    claimed.pid = static_cast<std::int32_t>(kProviderPid);
    announce(claimed, 666);
    EXPECT_TRUE(sockets.connectAttempts.empty());
    // A bus that can't say who posted: not plausible for a running app.
    FakeNotificationBus::postFrom(
        *session, BusNotification{discovery.announceName(), claimed.json(), std::nullopt});
    EXPECT_TRUE(sockets.connectAttempts.empty());
    announce(claimed, kProviderPid);
    EXPECT_EQ(sockets.connectAttempts, std::vector<std::string>{"127.0.0.1:50001"});
}

TEST_F(ConduoConsumerTest, SaysHelloWithTheKeyAndCreatesTheRecordOnTheFirstControls) {
    consumer.start();
    EXPECT_EQ(queries(), 1u);
    const auto a = announcement("org.example.App", 50001);
    FakeStreamSocket* socket = accept(a);
    ASSERT_NE(socket, nullptr);
    const Message hello{Hello{"veldrin.desktop", "Veldrin", "1.0", 3, kKey}};
    EXPECT_EQ(sentMessages(*socket), std::vector<Message>{hello});

    say(*socket, Message{Hello{a.app, "Mixer", "2.0", 3, std::nullopt}});
    EXPECT_TRUE(consumer.providers()->empty());
    say(*socket, Message{Message::Controls{
                     {level("gain", 0.5), Control::make("x", "X", Control::Kind("slider"))}}});
    const ConduoConsumer::Provider expected{a.app, "Mixer", "2.0", {level("gain", 0.5)}, true};
    EXPECT_EQ(changes, std::vector<ConduoConsumer::Provider>{expected});
    EXPECT_EQ(*consumer.providers(), std::vector<ConduoConsumer::Provider>{expected});

    // The same list again, an update to the same value, an update of an unknown control.
    say(*socket, Message{Message::Controls{{level("gain", 0.5)}}});
    say(*socket, Message{Update{"gain", 0.5}});
    say(*socket, Message{Update{"nope", 0.1}});
    EXPECT_EQ(changes.size(), 1u);
    say(*socket, Message{Update{"gain", 0.75}});
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes.back().controls.at(0).value, 0.75);
}

TEST_F(ConduoConsumerTest, APeerThatBreaksTheHandshakeIsCutOffWithItsReason) {
    consumer.start();
    {
        FakeStreamSocket* socket = accept(announcement("org.example.A", 50001));
        socket->takeSent();
        say(*socket, Message{Message::Controls{{level("gain")}}});
        EXPECT_EQ(sentMessages(*socket), std::vector<Message>{error("Send hello first")});
        EXPECT_TRUE(socket->wroteEnd);
    }
    {
        FakeStreamSocket* socket = accept(announcement("org.example.B", 50002));
        socket->takeSent();
        say(*socket, Message{peerHello("org.example.Impostor", "B")});
        EXPECT_EQ(sentMessages(*socket),
                  std::vector<Message>{
                      error("Announced as org.example.B, but said hello as org.example.Impostor")});
    }
    {
        FakeStreamSocket* socket = accept(announcement("org.example.C", 50003));
        socket->takeSent();
        say(*socket, Message{peerHello("org.example.C", "C")});
        say(*socket, Message{peerHello("org.example.Other", "C")});  // a second hello is ignored
        scheduler.advance(4.9);
        EXPECT_EQ(socket->takeSent(), "");
        scheduler.advance(0.1);
        EXPECT_EQ(sentMessages(*socket), std::vector<Message>{error("No controls")});
    }
    EXPECT_TRUE(consumer.providers()->empty());
}

TEST_F(ConduoConsumerTest, TurnsPressesAndTapsFollowTheControlsKindAndLimits) {
    consumer.start();
    FakeStreamSocket* socket =
        ready(announcement("org.example.App", 50001),
              {level("gain"), level("locked", std::nullopt, true), steps("jog"),
               steps("fixed", true), meter("out"), toggle("mute")});
    socket->takeSent();
    const std::string app = "org.example.App";
    using Turn = Message::Turn;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        std::function<bool()> call;
        std::optional<Message> sent;
    } cases[] = {
        {"value 1.5", [&] { return consumer.turn(app, "gain", 1.5); },
         Message{Turn{"gain", 1.0, std::nullopt}}},
        {"value -0.2", [&] { return consumer.turn(app, "gain", -0.2); },
         Message{Turn{"gain", 0.0, std::nullopt}}},
        {"value NaN", [&] { return consumer.turn(app, "gain", nan); },
         Message{Turn{"gain", 0.0, std::nullopt}}},
        {"value infinity", [&] { return consumer.turn(app, "gain", infinity); },
         Message{Turn{"gain", 0.0, std::nullopt}}},
        {"value 0.12345", [&] { return consumer.turn(app, "gain", 0.12345); },
         Message{Turn{"gain", 0.123, std::nullopt}}},
        {"value on a steps control", [&] { return consumer.turn(app, "jog", 0.5); }, std::nullopt},
        {"value on a read-only level", [&] { return consumer.turn(app, "locked", 0.5); },
         std::nullopt},
        {"value on an unknown control", [&] { return consumer.turn(app, "nope", 0.5); },
         std::nullopt},
        {"value for an unknown app", [&] { return consumer.turn("org.x", "gain", 0.5); },
         std::nullopt},
        {"0 steps", [&] { return consumer.turnSteps(app, "jog", 0); }, std::nullopt},
        {"20000 steps", [&] { return consumer.turnSteps(app, "jog", 20000); },
         Message{Turn{"jog", std::nullopt, 10000}}},
        {"-20000 steps", [&] { return consumer.turnSteps(app, "jog", -20000); },
         Message{Turn{"jog", std::nullopt, -10000}}},
        {"steps on a read-only steps control", [&] { return consumer.turnSteps(app, "fixed", 2); },
         Message{Turn{"fixed", std::nullopt, 2}}},
        {"steps on a level", [&] { return consumer.turnSteps(app, "gain", 2); }, std::nullopt},
        {"press on a meter", [&] { return consumer.press(app, "out", true); }, std::nullopt},
        {"press on a read-only level", [&] { return consumer.press(app, "locked", false); },
         Message{Message::Press{"locked", false}}},
    };
    for (const auto& c : cases) {
        const bool sent = c.call();
        EXPECT_EQ(sent, c.sent.has_value()) << c.name;
        const auto messages = sentMessages(*socket);
        EXPECT_EQ(messages, c.sent ? std::vector<Message>{*c.sent} : std::vector<Message>{})
            << c.name;
    }
    EXPECT_TRUE(consumer.tap(app, "mute"));
    EXPECT_EQ(sentMessages(*socket),
              (std::vector<Message>{Message{Message::Press{"mute", true}},
                                    Message{Message::Press{"mute", false}}}));
}

TEST_F(ConduoConsumerTest, WantedMetersAreSubscribedOnceAndTheirLevelsCutToTheirChannels) {
    consumer.start();
    const auto a = announcement("org.example.App", 50001);
    consumer.watchMeter(a.app, "stereo", true);  // before the app is there
    FakeStreamSocket* socket = ready(a, {meter("stereo", 2), meter("mono"), level("gain")});
    EXPECT_EQ(sentMessages(*socket), subscribe("stereo", true));
    consumer.watchMeter(a.app, "mono", true);
    consumer.watchMeter(a.app, "mono", true);
    consumer.watchMeter(a.app, "gain", true);  // not a meter: wanted, but nothing to send
    EXPECT_EQ(sentMessages(*socket), subscribe("mono", true));

    say(*socket, Message{Message::Meter{"stereo", {-3, -6}}});
    say(*socket, Message{Message::Meter{"mono", {-1, -2}}});
    say(*socket, Message{Message::Meter{"gain", {-1}}});
    consumer.watchMeter(a.app, "mono", false);
    say(*socket, Message{Message::Meter{"mono", {-1}}});
    EXPECT_EQ(meters, (std::vector<MeterCall>{{a.app, "stereo", {-3, -6}}, {a.app, "mono", {-1}}}));
    EXPECT_EQ(sentMessages(*socket), subscribe("mono", false));
    // The same controls again subscribe nothing new.
    say(*socket, Message{Message::Controls{{meter("stereo", 2), meter("mono"), level("gain")}}});
    EXPECT_EQ(socket->takeSent(), "");
}

TEST_F(ConduoConsumerTest, ALostProviderIsQueriedForWithABackOffThatReadinessResets) {
    consumer.start();
    const auto a = announcement("org.example.App", 50001);
    FakeStreamSocket* socket = ready(a, {level("gain", 0.4)});
    changes.clear();
    socket->fail(veldrin::TransportError::Kind::lost, "reset");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], (ConduoConsumer::Provider{a.app, a.name, "2.0", {level("gain")}, false}));

    // Each further loss without a ready link in between waits twice as long, up to 60 s.
    std::vector<double> waits;
    for (int loss = 0; loss < 7; ++loss) {
        const auto before = queries();
        double waited = 0;
        while (queries() == before && waited < 100) {
            scheduler.advance(1);
            waited += 1;
        }
        waits.push_back(waited);
        // The provider announces again but its connection is refused.
        announce(Announcement{a.app, a.name, static_cast<std::uint16_t>(50010 + loss), 3, kKey,
                              std::nullopt});
        sockets.lastConnection->fail(veldrin::TransportError::Kind::refused, "refused");
    }
    EXPECT_EQ(waits, (std::vector<double>{3, 6, 12, 24, 48, 60, 60}));

    // A link becoming ready resets the wait; a provider that says goodbye is not queried for.
    scheduler.advance(60);
    FakeStreamSocket* again = ready(announcement(a.app, 50100), {level("gain")});
    again->fail(veldrin::TransportError::Kind::lost, "reset");
    const auto before = queries();
    scheduler.advance(3);
    EXPECT_EQ(queries(), before + 1);
    FakeStreamSocket* third = ready(announcement(a.app, 50101), {level("gain")});
    goodbye(announcement(a.app, 50101));
    third->peerShutsDownWrite();
    scheduler.advance(100);
    EXPECT_EQ(queries(), before + 1);
}

TEST_F(ConduoConsumerTest, ANewPortWhileReadyOpensACandidateThatTakesOverOnceReady) {
    consumer.start();
    const std::string app = "org.example.App";
    FakeStreamSocket* first = ready(announcement(app, 50001), {level("gain")});
    FakeStreamSocket* candidate = accept(announcement(app, 50002));
    ASSERT_NE(candidate, nullptr);
    announce(announcement(app, 50002));  // the same candidate port again: nothing new
    EXPECT_EQ(sockets.lastConnection, candidate);
    // The old link still serves turns.
    first->takeSent();
    EXPECT_TRUE(consumer.turn(app, "gain", 0.5));
    EXPECT_FALSE(first->takeSent().empty());

    say(*candidate, Message{peerHello(app, "New")});
    say(*candidate, Message{Message::Controls{{level("gain", 0.2)}}});
    EXPECT_TRUE(first->closedLocally);
    candidate->takeSent();
    EXPECT_TRUE(consumer.turn(app, "gain", 0.5));
    EXPECT_FALSE(candidate->takeSent().empty());
    EXPECT_EQ(consumer.provider(app)->name, "New");
    scheduler.advance(100);
    EXPECT_EQ(queries(), 1u);

    // A new port while the link is still connecting replaces it, without a query.
    FakeStreamSocket* connecting = accept(announcement("org.example.B", 50010));
    accept(announcement("org.example.B", 50011));
    EXPECT_TRUE(connecting->closedLocally);
    scheduler.advance(4);
    EXPECT_EQ(queries(), 1u);
}

TEST_F(ConduoConsumerTest, SixtyFourRecordsKeepOutUnknownAppsButNotRememberedOnes) {
    std::vector<ConduoConsumer::Provider> remembered;
    for (int i = 0; i < 64; ++i) {
        remembered.push_back(
            {"org.example.App" + std::to_string(i), "App", std::nullopt, {}, false});
    }
    consumer.remember(remembered);
    consumer.start();
    announce(announcement("org.example.Unknown", 50001));
    EXPECT_TRUE(sockets.connectAttempts.empty());
    announce(announcement("org.example.App5", 50002));
    EXPECT_EQ(sockets.connectAttempts.size(), 1u);
}

TEST_F(ConduoConsumerTest, RememberedRecordsAreCleanedAndCarryNoLiveState) {
    const ConduoConsumer::Provider given{
        "org.example.App\x01",
        "\x02",
        "1\x03",
        {level("gain", 0.5), Control::make("s", "S", Control::Kind("slider"))},
        true};
    consumer.remember({given,
                       {"\x01\x02", "Nameless", std::nullopt, {}, false},
                       {"org.example.App", "Duplicate", std::nullopt, {}, false}});
    const ConduoConsumer::Provider expected{
        "org.example.App", "org.example.App", "1", {level("gain")}, false};
    EXPECT_EQ(*consumer.providers(), std::vector<ConduoConsumer::Provider>{expected});
    EXPECT_TRUE(changes.empty());
}

TEST_F(ConduoConsumerTest, StoppingRemembersEveryConnectedRecordAndStartingQueriesAgain) {
    consumer.start();
    ready(announcement("org.example.A", 50001), {level("gain", 0.3)});
    ready(announcement("org.example.B", 50002), {toggle("mute")});
    changes.clear();
    consumer.stop();
    ASSERT_EQ(changes.size(), 2u);
    for (const auto& record : *consumer.providers()) EXPECT_FALSE(record.isConnected) << record.app;
    EXPECT_EQ(consumer.provider("org.example.A")->controls, std::vector<Control>{level("gain")});
    scheduler.advance(100);
    EXPECT_EQ(queries(), 1u);
    consumer.start();
    EXPECT_EQ(queries(), 2u);
}

TEST_F(ConduoConsumerTest, ErrorsFromAProviderReachTheHostAndAreLoggedPrivately) {
    veldrin::test::CapturingLogSink log;
    consumer.start();
    FakeStreamSocket* socket = accept(announcement("org.example.App", 50001));
    say(*socket, error("My secret session broke"));
    EXPECT_EQ(errors, std::vector<std::string>{"org.example.App: My secret session broke"});
    EXPECT_EQ(log.messages("consumer"), std::vector<std::string>{"<private> says: <private>"});
}

TEST_F(ConduoConsumerTest, ForgettingKeepsAConnectedAppAndDropsARememberedOne) {
    consumer.remember({{"org.example.Old", "Old", std::nullopt, {}, false}});
    consumer.start();
    ready(announcement("org.example.App", 50001), {level("gain")});
    consumer.forget("org.example.App");
    consumer.forget("org.example.Old");
    ASSERT_EQ(consumer.providers()->size(), 1u);
    EXPECT_EQ(consumer.providers()->at(0).app, "org.example.App");
}

TEST(ConduoConsumerProvider, CodesAsKeyedJsonWithAnOptionalVersion) {
    const ConduoConsumer::Provider record{
        "org.example.App", "App", std::nullopt, {level("gain")}, true};
    const auto json = veldrin::toJson(record);
    EXPECT_FALSE(json.contains("version"));
    EXPECT_EQ(veldrin::fromJson<ConduoConsumer::Provider>(json), record);
    auto missing = json;
    missing.erase("isConnected");
    EXPECT_THROW(veldrin::fromJson<ConduoConsumer::Provider>(missing), veldrin::DecodingError);
}

}  // namespace
}  // namespace conduo::consumer_tests
