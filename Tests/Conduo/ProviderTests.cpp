#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Conduo/ConduoProvider.h"
#include "ConduoPrinting.h"
#include "Support/FakeNotificationBus.h"
#include "Support/FakeSocketFactory.h"
#include "Support/ManualScheduler.h"

namespace conduo::provider_tests {
namespace {

using veldrin::BusNotification;
using veldrin::test::FakeNotificationBus;
using veldrin::test::FakeSocketFactory;
using veldrin::test::FakeStreamSocket;
using veldrin::test::ManualScheduler;

constexpr std::int32_t kPid = 777;

Control make(const std::string& id, Control::Kind kind, std::optional<double> value = std::nullopt,
             std::optional<std::string> text = std::nullopt, std::optional<bool> on = std::nullopt,
             bool readOnly = false) {
    return Control::make(id, id, std::move(kind), value, std::move(text), on, std::nullopt,
                         std::nullopt, readOnly);
}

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

std::vector<Message> one(Message message) {
    return {std::move(message)};
}

Message error(const std::string& text) {
    return Message{Message::Error{text}};
}

// A provider on a fake bus and fake loopback sockets; the test plays its consumers.
class ConduoProviderTest : public ::testing::Test {
  protected:
    ConduoProviderTest() {
        provider.onTurn = [this](const ConduoProvider::Turn& turn) { turns.push_back(turn); };
        provider.onPress = [this](const ConduoProvider::Press& press) { presses.push_back(press); };
        provider.onConsumersChange = [this](const std::vector<Hello>& consumers) {
            consumerLists.push_back(consumers);
        };
        provider.onWatchedMetersChange = [this](const std::set<std::string>& watched) {
            watchedLists.push_back(watched);
        };
    }

    std::vector<Announcement> posted(const std::string& name) const {
        std::vector<Announcement> found;
        for (const auto& n : session->posted) {
            if (n.name == name) found.push_back(*Announcement::fromJson(n.object));
        }
        return found;
    }
    std::string currentKey() const { return posted(discovery.announceName()).back().key; }

    // A consumer that connected and became ready on the provider's side.
    FakeStreamSocket* connect() {
        FakeStreamSocket* socket = sockets.lastListener->connectPeer({"127.0.0.1", 40000, {}});
        scheduler.runDue();
        return socket;
    }
    // Connects a peer and tells whether the provider turned it away: closed it, or dropped the
    // socket outright (it is not touched then).
    bool turnedAway() {
        auto gone = std::make_shared<bool>(false);
        sockets.lastListener->beforeAccept = [gone](FakeStreamSocket& socket) {
            socket.onDestroyed = [gone] { *gone = true; };
        };
        FakeStreamSocket* socket = sockets.lastListener->connectPeer({"127.0.0.1", 40000, {}});
        sockets.lastListener->beforeAccept = nullptr;
        scheduler.runDue();
        return *gone || socket->closedLocally;
    }
    // A consumer that said hello with the announced key; its first lines are taken.
    FakeStreamSocket* greet(const std::string& app = "veldrin.desktop") {
        FakeStreamSocket* socket = connect();
        say(*socket, Message{Hello{app, "Veldrin", "1.0", 3, currentKey()}});
        socket->takeSent();
        return socket;
    }
    static void say(FakeStreamSocket& socket, const Message& message) {
        socket.peerSends(message.encoded());
    }

    ManualScheduler scheduler;
    FakeSocketFactory sockets{scheduler};
    DrainingConnections draining{scheduler};
    std::shared_ptr<FakeNotificationBus::Session> session =
        std::make_shared<FakeNotificationBus::Session>();
    FakeNotificationBus bus{session, kPid};
    Discovery discovery = Discovery::standard();
    int keys = 0;
    std::vector<Control> controls{
        make("gain", Control::Kind::level(), 0.5, "-6 dB", true),
        make("fixed", Control::Kind::level(), 0.2, std::nullopt, std::nullopt, true),
        make("jog", Control::Kind::steps()),
        make("mute", Control::Kind::toggle(), std::nullopt, std::nullopt, false, true),
        make("out", Control::Kind::meter())};
    ConduoProvider provider{{bus, sockets, scheduler, scheduler, draining,
                             [this] { return Announcement::formatKey(0xABC, ++keys); }, kPid},
                            "org.example.Mixer",
                            "Mixer",
                            "2.0",
                            controls,
                            discovery};
    std::vector<ConduoProvider::Turn> turns;
    std::vector<ConduoProvider::Press> presses;
    std::vector<std::vector<Hello>> consumerLists;
    std::vector<std::set<std::string>> watchedLists;
};

TEST_F(ConduoProviderTest, AnnouncesItsPortAndAKeyWhenItsListenerIsReady) {
    provider.start();
    EXPECT_EQ(sockets.lastScope, veldrin::BindScope::loopback);
    EXPECT_EQ(provider.port(), sockets.lastListener->port());
    const auto announced = posted(discovery.announceName());
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], (Announcement{"org.example.Mixer", "Mixer", *provider.port(), 3,
                                          Announcement::formatKey(0xABC, 2), kPid}));
}

TEST_F(ConduoProviderTest, AdmitsOnlyAConsumerThatRepeatsTheKeyInTime) {
    provider.start();
    FakeStreamSocket* silent = connect();
    scheduler.advance(2.9);
    EXPECT_EQ(silent->takeSent(), "");
    scheduler.advance(0.1);
    EXPECT_EQ(sentMessages(*silent), one(error("Send hello first")));

    FakeStreamSocket* eager = connect();
    say(*eager, Message{Message::Turn{"gain", 0.5, std::nullopt}});
    EXPECT_EQ(sentMessages(*eager), one(error("Send hello first")));

    std::string wrongKey = currentKey();
    wrongKey.back() = wrongKey.back() == 'f' ? 'e' : 'f';
    FakeStreamSocket* guesser = connect();
    say(*guesser, Message{Hello{"veldrin.desktop", "V", std::nullopt, 3, wrongKey}});
    EXPECT_EQ(sentMessages(*guesser), one(error("hello needs the \"key\" from the announcement")));
    EXPECT_TRUE(consumerLists.empty());

    FakeStreamSocket* good = connect();
    say(*good, Message{Hello{"veldrin.desktop", "Veldrin", "1.0", 3, currentKey()}});
    EXPECT_EQ(
        sentMessages(*good),
        (std::vector<Message>{Message{Hello{"org.example.Mixer", "Mixer", "2.0", 3, std::nullopt}},
                              Message{Message::Controls{Limits::tidy(controls)}}}));
    const Hello peer{"veldrin.desktop", "Veldrin", "1.0", 3, std::nullopt};
    EXPECT_EQ(consumerLists, std::vector<std::vector<Hello>>{{peer}});
    say(*good, Message{Hello{"veldrin.desktop", "Again", "1.0", 3, currentKey()}});
    EXPECT_EQ(good->takeSent(), "");

    // A restart makes a new key: the old one no longer opens a connection.
    const std::string oldKey = currentKey();
    provider.stop();
    provider.start();
    FakeStreamSocket* late = connect();
    say(*late, Message{Hello{"veldrin.desktop", "V", std::nullopt, 3, oldKey}});
    EXPECT_EQ(sentMessages(*late), one(error("hello needs the \"key\" from the announcement")));
}

TEST_F(ConduoProviderTest, KeepsAtMostSixteenConnectionsWaitingForHelloAndSixtyFourInAll) {
    provider.start();
    std::vector<FakeStreamSocket*> waiting;
    for (int i = 0; i < 16; ++i) waiting.push_back(connect());
    EXPECT_TRUE(turnedAway());
    say(*waiting[0], Message{Hello{"a", "A", std::nullopt, 3, currentKey()}});
    waiting[0] = connect();
    EXPECT_FALSE(waiting[0]->closedLocally);

    for (FakeStreamSocket* socket : waiting) {
        say(*socket, Message{Hello{"a", "A", std::nullopt, 3, currentKey()}});
    }
    for (int i = 0; i < 47; ++i) EXPECT_FALSE(greet()->closedLocally) << i;  // 64 in all
    EXPECT_TRUE(turnedAway());
}

TEST_F(ConduoProviderTest, HandsOnOnlyTheTurnsAndPressesAControlCanTake) {
    provider.start();
    FakeStreamSocket* consumer = greet();
    const Hello from{"veldrin.desktop", "Veldrin", "1.0", 3, std::nullopt};
    using T = Message::Turn;
    const struct {
        const char* name;
        Message sent;
        std::vector<ConduoProvider::Turn> turns;
        std::vector<ConduoProvider::Press> presses;
        std::vector<Message> reply;
    } cases[] = {
        {"level value 1.7",
         Message{T{"gain", 1.7, std::nullopt}},
         {{"gain", 1.0, {}, from}},
         {},
         {}},
        {"steps", Message{T{"jog", std::nullopt, -3}}, {{"jog", {}, -3, from}}, {}, {}},
        {"0 steps", Message{T{"jog", std::nullopt, 0}}, {}, {}, {}},
        {"read-only level", Message{T{"fixed", 0.4, std::nullopt}}, {}, {}, {}},
        {"turn on a toggle", Message{T{"mute", 0.4, std::nullopt}}, {}, {}, {}},
        {"level turn with steps only", Message{T{"gain", std::nullopt, 2}}, {}, {}, {}},
        {"turn of an unknown control",
         Message{T{"nope", 0.4, std::nullopt}},
         {},
         {},
         one(error("No control \"nope\""))},
        {"press on a meter", Message{Message::Press{"out", true}}, {}, {}, {}},
        {"press on a read-only level",
         Message{Message::Press{"fixed", false}},
         {},
         {{"fixed", false, from}},
         {}},
        {"press of an unknown control",
         Message{Message::Press{"nope", true}},
         {},
         {},
         one(error("No control \"nope\""))},
        {"meter subscription of a level",
         Message{Message::MeterSubscribe{"gain", true}},
         {},
         {},
         one(error("No meter \"gain\""))},
    };
    for (const auto& c : cases) {
        turns.clear();
        presses.clear();
        say(*consumer, c.sent);
        EXPECT_EQ(turns, c.turns) << c.name;
        EXPECT_EQ(presses, c.presses) << c.name;
        EXPECT_EQ(sentMessages(*consumer), c.reply) << c.name;
    }
    // Unsubscribing from a meter nobody watched changes nothing.
    say(*consumer, Message{Message::MeterSubscribe{"out", false}});
    EXPECT_TRUE(watchedLists.empty());
    EXPECT_EQ(consumer->takeSent(), "");
}

TEST_F(ConduoProviderTest, AChangeIsSentOnlyWhenSomethingMovedOrAConsumersGestureAwaitsItsEcho) {
    provider.start();
    FakeStreamSocket* consumer = greet();
    provider.set("gain", 0.5);
    provider.set("nope", 0.1);
    provider.clearText("jog");
    provider.rename("gain", "gain");
    provider.rename("gain", "\x01");
    provider.rename("nope", "New");
    EXPECT_EQ(consumer->takeSent(), "");

    say(*consumer, Message{Message::Turn{"gain", 0.9, std::nullopt}});
    provider.set("gain", 0.5);
    EXPECT_EQ(sentMessages(*consumer),
              one(Message{Update{"gain", 0.5, std::string("-6 dB"), true}}));
    provider.set("gain", 0.5);  // the echo was made
    provider.set("gain", 0.75, "-3 dB");
    EXPECT_EQ(sentMessages(*consumer), one(Message{Update{"gain", 0.75, std::string("-3 dB")}}));
    provider.clearText("gain");
    EXPECT_EQ(sentMessages(*consumer), one(Message{Update{"gain", {}, Update::ClearText{}}}));
    provider.rename("gain", "Input");
    EXPECT_EQ(sentMessages(*consumer),
              one(Message{Update{"gain", {}, Update::LeaveText{}, {}, std::string("Input")}}));
}

TEST_F(ConduoProviderTest, MetersGoRoundedAndClampedToTheConsumersThatWatchThem) {
    provider.start();
    FakeStreamSocket* watcher = greet();
    FakeStreamSocket* other = greet();
    provider.sendMeter("out", {-3});
    EXPECT_EQ(watcher->takeSent(), "");
    say(*watcher, Message{Message::MeterSubscribe{"out", true}});
    EXPECT_EQ(watchedLists, std::vector<std::set<std::string>>{{"out"}});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::vector<double> given, sent;
    } cases[] = {
        {{3.14159, -200, 5}, {3.1, -160}},
        {{30}, {24}},
        {{nan, -0.05}, {-160, -0.1}},
    };
    for (const auto& c : cases) {
        provider.sendMeter("out", c.given);
        EXPECT_EQ(sentMessages(*watcher), one(Message{Message::Meter{"out", c.sent}}))
            << ::testing::PrintToString(c.given);
    }
    provider.sendMeter("out", {});
    EXPECT_EQ(watcher->takeSent(), "");
    EXPECT_EQ(other->takeSent(), "");
}

TEST_F(ConduoProviderTest, ANewControlListGoesWholeToEveryConsumerAndEndsWatchesOfMetersItDrops) {
    provider.start();
    FakeStreamSocket* watcher = greet();
    say(*watcher, Message{Message::MeterSubscribe{"out", true}});
    say(*watcher, Message{Message::Turn{"gain", 0.9, std::nullopt}});
    watchedLists.clear();
    const std::vector<Control> next{make("gain", Control::Kind::level(), 0.5),
                                    make("gain", Control::Kind::toggle())};
    provider.setControls(next);
    EXPECT_EQ(sentMessages(*watcher), one(Message{Message::Controls{Limits::tidy(next)}}));
    EXPECT_EQ(watchedLists, std::vector<std::set<std::string>>{{}});
    provider.sendMeter("out", {-3});
    // The turn's echo is still due for a control that stayed.
    provider.set("gain", 0.5);
    EXPECT_EQ(sentMessages(*watcher), one(Message{conduo::Update{"gain", 0.5}}));
}

TEST_F(ConduoProviderTest, QueriesAreAnsweredAtMostOnceASecond) {
    provider.start();
    scheduler.advance(0.05);
    for (int i = 0; i < 10; ++i) {
        FakeNotificationBus::postFrom(*session, BusNotification{discovery.queryName(), "", 1});
        scheduler.advance(0.005);
    }
    EXPECT_EQ(posted(discovery.announceName()).size(), 1u);
    scheduler.advance(0.899);
    EXPECT_EQ(posted(discovery.announceName()).size(), 1u);
    scheduler.advance(0.001);
    EXPECT_EQ(posted(discovery.announceName()).size(), 2u);
    scheduler.advance(10);
    EXPECT_EQ(posted(discovery.announceName()).size(), 2u);
    // Long after the last announcement a query is answered at once.
    FakeNotificationBus::postFrom(*session, BusNotification{discovery.queryName(), "", 1});
    EXPECT_EQ(posted(discovery.announceName()).size(), 3u);
}

TEST_F(ConduoProviderTest, StoppingSaysGoodbyeAndLetsEveryConsumerGo) {
    provider.start();
    greet("a");
    FakeStreamSocket* b = greet("b");
    say(*b, Message{Message::MeterSubscribe{"out", true}});
    consumerLists.clear();
    watchedLists.clear();
    provider.stop();
    ASSERT_EQ(consumerLists.size(), 2u);
    EXPECT_EQ(consumerLists[0].size(), 1u);
    EXPECT_TRUE(consumerLists[1].empty());
    EXPECT_EQ(watchedLists, std::vector<std::set<std::string>>{{}});
    EXPECT_EQ(posted(discovery.goodbyeName()).size(), 1u);
    EXPECT_FALSE(provider.port().has_value());
    provider.stop();
    EXPECT_EQ(consumerLists.size(), 2u);
    EXPECT_EQ(posted(discovery.goodbyeName()).size(), 1u);
}

TEST_F(ConduoProviderTest, AFailingListenerIsRetriedEveryFiveSecondsWithoutAGoodbye) {
    sockets.nextBindError =
        veldrin::TransportError{veldrin::TransportError::Kind::failed, "Address in use."};
    provider.start();
    EXPECT_EQ(provider.problem(), "Couldn't listen: Address in use.");
    EXPECT_FALSE(provider.port().has_value());
    sockets.nextBindError =
        veldrin::TransportError{veldrin::TransportError::Kind::failed, "Again."};
    scheduler.advance(5.0);
    EXPECT_EQ(provider.problem(), "Couldn't listen: Again.");
    EXPECT_TRUE(posted(discovery.announceName()).empty());
    scheduler.advance(5.0);
    EXPECT_FALSE(provider.problem().has_value());
    EXPECT_EQ(posted(discovery.announceName()).size(), 1u);
    EXPECT_TRUE(posted(discovery.goodbyeName()).empty());
}

TEST(ConduoProviderKey, ComparesWholeTextsOfEqualLength) {
    EXPECT_TRUE(ConduoProvider::same("abcdef", "abcdef"));
    EXPECT_FALSE(ConduoProvider::same("abcdef", "abcdeg"));
    EXPECT_FALSE(ConduoProvider::same("abcdef", "abcde"));
    EXPECT_TRUE(ConduoProvider::same("", ""));
}

TEST(ConduoProviderLifetime, ReleasingAListeningProviderSaysGoodbye) {
    ManualScheduler scheduler;
    FakeSocketFactory sockets{scheduler};
    DrainingConnections draining{scheduler};
    auto session = std::make_shared<FakeNotificationBus::Session>();
    FakeNotificationBus bus{session, kPid};
    {
        ConduoProvider provider{{bus, sockets, scheduler, scheduler, draining,
                                 [] { return std::string(32, 'a'); }, std::nullopt},
                                "org.example.App",
                                "App",
                                std::nullopt,
                                {},
                                Discovery::standard()};
        provider.start();
    }
    ASSERT_EQ(session->posted.size(), 2u);
    EXPECT_EQ(session->posted[1].name, Discovery::standard().goodbyeName());
    EXPECT_EQ(session->posted[1].object, session->posted[0].object);
}

}  // namespace
}  // namespace conduo::provider_tests
