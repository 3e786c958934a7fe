#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Conduo/LineConnection.h"
#include "ConduoPrinting.h"
#include "Support/FakeSocketFactory.h"
#include "Support/ManualScheduler.h"

namespace conduo::line_connection_tests {
namespace {

using veldrin::test::FakeSocketFactory;
using veldrin::test::FakeStreamSocket;
using veldrin::test::ManualScheduler;

const std::string kPress = "{\"type\":\"press\",\"id\":\"mute\"}";

std::string errorLine(const std::string& text) {
    return Message{Message::Error{text}}.encoded();
}

// A press line of exactly `length` bytes (without its line feed), padded inside the id.
std::string pressLineOfLength(std::size_t length) {
    const std::string frame = "{\"type\":\"press\",\"id\":\"\"}";
    return "{\"type\":\"press\",\"id\":\"" + std::string(length - frame.size(), 'x') + "\"}";
}

// One connection accepted from a peer the test plays, with what its owner saw.
class ConduoLineConnection : public ::testing::Test {
  protected:
    struct Accepted {
        FakeStreamSocket* peer = nullptr;
        std::unique_ptr<LineConnection> connection;
        std::vector<Message> messages;
        int readyCount = 0;
        int closeCount = 0;
    };

    std::unique_ptr<Accepted> accept(std::size_t maxLine = Limits::maxLine) {
        auto accepted = std::make_unique<Accepted>();
        auto socket = std::make_unique<FakeStreamSocket>("127.0.0.1", 50123, true);
        accepted->peer = socket.get();
        accepted->connection =
            std::make_unique<LineConnection>(std::move(socket), scheduler, draining);
        Accepted* raw = accepted.get();
        accepted->connection->maxLine = maxLine;
        accepted->connection->onReady = [raw] { ++raw->readyCount; };
        accepted->connection->onMessage = [raw](const Message& m) { raw->messages.push_back(m); };
        accepted->connection->onClose = [raw] { ++raw->closeCount; };
        accepted->connection->start();
        scheduler.runDue();
        return accepted;
    }

    ManualScheduler scheduler;
    FakeSocketFactory sockets{scheduler};
    DrainingConnections draining{scheduler};
};

TEST_F(ConduoLineConnection, FramesLinesAcrossReadsAndSkipsBlankOnes) {
    auto a = accept();
    EXPECT_EQ(a->readyCount, 1);
    a->peer->peerSends(kPress + "\n" + "{\"type\":\"press\",\"id\":\"solo\",\"down\":false}\n");
    a->peer->peerSends("{\"type\":\"meterSub");
    a->peer->peerSends("scribe\",\"id\":\"out\",");
    EXPECT_EQ(a->messages.size(), 2u);
    a->peer->peerSends("\"on\":false}\r\n\n  \t\r\n" + kPress + "\r\n");
    const std::vector<Message> expected{
        Message{Message::Press{"mute", true}}, Message{Message::Press{"solo", false}},
        Message{Message::MeterSubscribe{"out", false}}, Message{Message::Press{"mute", true}}};
    EXPECT_EQ(a->messages, expected);
    EXPECT_EQ(a->connection->state(), LineConnection::State::ready);
    EXPECT_EQ(a->peer->takeSent(), "");
}

TEST_F(ConduoLineConnection, BadLinesAreAnsweredWithTheirErrorAndAGracefulClose) {
    const struct {
        const char* name;
        std::string line;
        std::string error;
    } cases[] = {
        {"vertical tab", "\x0B", "Unreadable line"},
        {"not JSON", "hello", "Unreadable line"},
        {"bare number", "5", "Unreadable line"},
        {"no type", "{}", "Each line must be a JSON object with a \"type\""},
        {"press without id", "{\"type\":\"press\"}", "press needs an \"id\""},
    };
    for (const auto& c : cases) {
        auto a = accept();
        a->peer->peerSends(c.line + "\n" + kPress + "\n");
        EXPECT_EQ(a->peer->takeSent(), errorLine(c.error)) << c.name;
        EXPECT_TRUE(a->peer->wroteEnd) << c.name;
        EXPECT_TRUE(a->messages.empty()) << c.name;
        EXPECT_EQ(a->closeCount, 1) << c.name;
        scheduler.advance(1);
    }
}

TEST_F(ConduoLineConnection, LinesLongerThanTheLimitCloseWithTheLimitsText) {
    const struct {
        const char* name;
        std::size_t maxLine;
        std::size_t length;
        bool terminated;
        std::string error;  // empty: accepted
    } cases[] = {
        {"exactly the hello limit", 4096, 4096, true, ""},
        {"one over the hello limit", 4096, 4097, true, "Send hello first"},
        {"one over, still unterminated", 4096, 4097, false, "Send hello first"},
        {"exactly the limit", Limits::maxLine, Limits::maxLine, true, ""},
        {"one over the limit", Limits::maxLine, Limits::maxLine + 1, true,
         "A line longer than 1 MB"},
        {"one over, unterminated", Limits::maxLine, Limits::maxLine + 1, false,
         "A line longer than 1 MB"},
    };
    for (const auto& c : cases) {
        auto a = accept(c.maxLine);
        const std::string line = pressLineOfLength(c.length);
        // In reads of 64 KiB, as the socket delivers them.
        const std::string bytes = c.terminated ? line + "\n" : line;
        for (std::size_t at = 0; at < bytes.size() && a->closeCount == 0; at += 65536) {
            a->peer->peerSends(std::string_view(bytes).substr(at, 65536));
        }
        if (c.error.empty()) {
            EXPECT_EQ(a->messages.size(), 1u) << c.name;
            EXPECT_EQ(a->closeCount, 0) << c.name;
        } else {
            EXPECT_TRUE(a->messages.empty()) << c.name;
            EXPECT_EQ(a->peer->takeSent(), errorLine(c.error)) << c.name;
            EXPECT_EQ(a->closeCount, 1) << c.name;
        }
        scheduler.advance(1);
    }
}

TEST_F(ConduoLineConnection, ARaisedLimitAppliesToTheRestOfTheSameRead) {
    auto a = accept(Limits::maxLineBeforeHello);
    a->connection->onMessage = [&](const Message& message) {
        a->messages.push_back(message);
        a->connection->maxLine = Limits::maxLine;
    };
    a->peer->peerSends(kPress + "\n" + pressLineOfLength(5000) + "\n");
    EXPECT_EQ(a->messages.size(), 2u);
    EXPECT_EQ(a->closeCount, 0);
}

TEST_F(ConduoLineConnection, ALongLineSentAByteAtATimeIsFramedInLinearTime) {
    // Searching the whole waiting line again for every byte took minutes for a line this long.
    auto a = accept();
    const std::string line = pressLineOfLength(400'000) + "\n";
    for (const char byte : line) a->peer->peerSends(std::string_view(&byte, 1));
    ASSERT_EQ(a->messages.size(), 1u);
    EXPECT_EQ(a->closeCount, 0);
}

TEST_F(ConduoLineConnection, ThePeersEndDropsAnUnterminatedLineAndClosesAtOnce) {
    auto a = accept();
    a->peer->peerSends(kPress + "\n" + kPress);
    a->peer->peerShutsDownWrite();
    EXPECT_EQ(a->messages.size(), 1u);
    EXPECT_EQ(a->closeCount, 1);
    EXPECT_TRUE(a->peer->closedLocally);
    EXPECT_EQ(a->peer->takeSent(), "");
    a->peer->peerSends(kPress + "\n");
    a->connection->send(Message{Message::Press{"x", true}});
    a->connection->close("late");
    EXPECT_EQ(a->messages.size(), 1u);
    EXPECT_EQ(a->closeCount, 1);
    EXPECT_EQ(a->peer->takeSent(), "");
}

TEST_F(ConduoLineConnection, ClosingFromAHandlerStopsTheReadAndReportsOnce) {
    auto a = accept();
    a->connection->onMessage = [&](const Message& message) {
        a->messages.push_back(message);
        a->connection->close();
        a->connection->close("again");
    };
    a->peer->peerSends(kPress + "\n" + kPress + "\n");
    EXPECT_EQ(a->messages.size(), 1u);
    EXPECT_EQ(a->closeCount, 1);
    EXPECT_EQ(a->peer->takeSent(), "");
    EXPECT_EQ(draining.count(), 0u);
}

TEST_F(ConduoLineConnection, TheOwnerMayDropTheConnectionInsideItsCallbacks) {
    auto a = accept();
    a->connection->onMessage = [&](const Message&) { a->connection.reset(); };
    a->peer->peerSends(kPress + "\n" + kPress + "\n");
    EXPECT_EQ(a->connection, nullptr);

    auto b = accept();
    b->connection->onClose = [&] { b->connection.reset(); };
    b->peer->peerSends("nonsense\n");
    EXPECT_EQ(b->connection, nullptr);
    EXPECT_EQ(draining.count(), 1u);
}

TEST_F(ConduoLineConnection, SendsWriteEncodedLinesWithinTheQueueLimits) {
    auto a = accept();
    const Message press{Message::Press{"mute", true}};
    a->connection->send(press);
    EXPECT_EQ(a->peer->takeSent(), "{\"down\":true,\"id\":\"mute\",\"type\":\"press\"}\n");

    for (std::size_t i = 1; i < Limits::maxQueued; ++i) a->connection->send(press);
    EXPECT_EQ(a->closeCount, 0) << "the 1,000th outstanding line is still sent";
    EXPECT_EQ(a->peer->takeSent().size(), (Limits::maxQueued - 1) * press.encoded().size());

    // The system takes all but one line, in pieces that don't follow line ends.
    const std::size_t lineLength = press.encoded().size();
    a->peer->completeWrites(lineLength / 2);
    a->peer->completeWrites((Limits::maxQueued - 1) * lineLength - lineLength / 2);
    for (std::size_t i = 1; i < Limits::maxQueued; ++i) a->connection->send(press);
    EXPECT_EQ(a->closeCount, 0) << "completions make room again";

    a->connection->send(press);
    EXPECT_EQ(a->closeCount, 1) << "the 1,001st outstanding line closes";
    EXPECT_TRUE(a->peer->closedLocally);
    EXPECT_FALSE(a->peer->wroteEnd);
}

TEST_F(ConduoLineConnection, OutstandingBytesAreCappedAt8MiB) {
    auto a = accept();
    const Message big{Message::Error{std::string(Limits::maxQueuedBytes / 8, 'x')}};
    // Seven lines fit; the eighth, a little longer than an eighth, passes 8 MiB.
    for (int i = 0; i < 7; ++i) a->connection->send(big);
    EXPECT_EQ(a->closeCount, 0);
    a->peer->completeWrites(big.encoded().size());
    a->connection->send(big);
    EXPECT_EQ(a->closeCount, 0) << "a completed line frees its bytes";
    a->connection->send(big);
    EXPECT_EQ(a->closeCount, 1);
}

TEST_F(ConduoLineConnection, AnErrorCloseDrainsForHalfASecondAndSaysItOnce) {
    auto a = accept();
    a->connection->close("Send hello first");
    a->connection->close("Send hello first");
    EXPECT_EQ(a->closeCount, 1);
    EXPECT_EQ(a->connection->state(), LineConnection::State::closed);
    FakeStreamSocket* drained = a->peer;
    EXPECT_EQ(drained->takeSent(), "{\"message\":\"Send hello first\",\"type\":\"error\"}\n");
    EXPECT_TRUE(drained->wroteEnd);
    EXPECT_TRUE(drained->isOpen());
    EXPECT_EQ(draining.count(), 1u);

    drained->peerSends(kPress + "\n");
    EXPECT_TRUE(a->messages.empty()) << "nothing is read as messages while draining";
    a->connection.reset();  // the owner lets go; the socket drains on
    EXPECT_TRUE(drained->isOpen());
    scheduler.advance(0.49);
    EXPECT_TRUE(drained->isOpen());
    EXPECT_EQ(draining.count(), 1u);
    scheduler.advance(0.01);
    EXPECT_EQ(draining.count(), 0u);
}

TEST_F(ConduoLineConnection, APeerEndingItsSideEndsTheDrainEarly) {
    auto a = accept();
    a->connection->close("bye");
    a->peer->peerShutsDownWrite();
    EXPECT_FALSE(a->peer->isOpen());
    EXPECT_EQ(draining.count(), 1u) << "still counted until the half second is over";
    scheduler.advance(0.5);
    EXPECT_EQ(draining.count(), 0u);
}

TEST_F(ConduoLineConnection, At32DrainingAFurtherErrorCloseCancelsAtOnce) {
    std::vector<std::unique_ptr<Accepted>> lingering;
    for (std::size_t i = 0; i < DrainingConnections::maxDraining; ++i) {
        lingering.push_back(accept());
        lingering.back()->connection->close("no");
    }
    EXPECT_EQ(draining.count(), 32u);

    auto extra = accept();
    extra->connection->close("no");
    EXPECT_EQ(extra->peer->takeSent(), errorLine("no"));
    EXPECT_FALSE(extra->peer->wroteEnd);
    EXPECT_TRUE(extra->peer->closedLocally);
    EXPECT_EQ(extra->closeCount, 1);
    EXPECT_EQ(draining.count(), 32u);

    scheduler.advance(0.5);
    EXPECT_EQ(draining.count(), 0u);
    auto later = accept();
    later->connection->close("no");
    EXPECT_TRUE(later->peer->wroteEnd) << "graceful closes are possible again";
    EXPECT_EQ(draining.count(), 1u);
}

TEST_F(ConduoLineConnection, ALoopbackConnectionNobodyAnswersClosesWithoutReady) {
    auto connection = LineConnection::loopback(50999, sockets, scheduler, draining);
    int ready = 0;
    int closes = 0;
    connection->onReady = [&] { ++ready; };
    connection->onClose = [&] { ++closes; };
    connection->start();
    EXPECT_EQ(sockets.connectAttempts, std::vector<std::string>{"127.0.0.1:50999"});
    sockets.lastConnection->fail(veldrin::TransportError::Kind::refused, "refused");
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(connection->state(), LineConnection::State::closed);
}

TEST_F(ConduoLineConnection, ALoopbackConnectionSendsItsHelloWhenReady) {
    auto connection = LineConnection::loopback(50999, sockets, scheduler, draining);
    const Message hello{Hello{"com.example.consumer", "Consumer", {}, 3, "k"}};
    connection->onReady = [&] { connection->send(hello); };
    connection->start();
    FakeStreamSocket* socket = sockets.lastConnection;
    EXPECT_EQ(socket->takeSent(), "");
    socket->acceptConnection();
    EXPECT_EQ(connection->state(), LineConnection::State::ready);
    EXPECT_EQ(socket->takeSent(), hello.encoded());
}

}  // namespace
}  // namespace conduo::line_connection_tests
