#include "Platform/MicroHttpdListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SpinEventLoop.h"

namespace veldrin::test::micro_httpd_listener_tests {
namespace {

// A raw HTTP/1.1 client on loopback that keeps every byte it receives.
struct Client {
    QTcpSocket socket;
    std::string received;

    // From and to loopback; another loopback address (127.0.0.2, ::1) with `from`.
    explicit Client(int port, const QHostAddress& from = QHostAddress()) {
        QObject::connect(&socket, &QTcpSocket::readyRead,
                         [this] { received += socket.readAll().toStdString(); });
        if (!from.isNull()) socket.bind(from);
        const bool v6 = from.protocol() == QAbstractSocket::IPv6Protocol;
        socket.connectToHost(v6 ? QHostAddress::LocalHostIPv6 : QHostAddress::LocalHost,
                             static_cast<quint16>(port));
    }
    void send(const std::string& request) {
        socket.write(request.data(), static_cast<qint64>(request.size()));
    }
    bool waitFor(const std::string& text) {
        return spinUntil([&] { return received.find(text) != std::string::npos; });
    }
    bool waitUntilClosed() {
        return spinUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; });
    }
};

// A bare loopback peer on a plain socket, for holding many connections cheaply and sending
// partial requests.
struct RawPeer {
    int socket = -1;
    std::string received;

    RawPeer() = default;
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;
    ~RawPeer() {
        if (socket >= 0) ::close(socket);
    }

    // To `address`, from `from` when given (another loopback address).
    bool connectTo(const std::string& address, int port, const std::string& from = {}) {
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_port = htons(static_cast<std::uint16_t>(port));
        if (inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1) return false;
        socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (!from.empty()) {
            sockaddr_in source{};
            source.sin_family = AF_INET;
            if (inet_pton(AF_INET, from.c_str(), &source.sin_addr) != 1) return false;
            if (::bind(socket, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
                return false;
            }
        }
        if (::connect(socket, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) return false;
        return fcntl(socket, F_SETFL, O_NONBLOCK) == 0;
    }
    void send(const std::string& text) { ::send(socket, text.data(), text.size(), MSG_NOSIGNAL); }
    // Whether the server has closed or cut the connection; keeps what it sent before.
    bool ended() {
        char buffer[4096];
        for (;;) {
            const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
            if (count > 0) {
                received.append(buffer, static_cast<std::size_t>(count));
                continue;
            }
            return count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        }
    }
};

// Whether this process may open `count` descriptors; raises its soft limit when it must.
bool descriptorsFor(rlim_t count) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    if (limit.rlim_cur >= count) return true;
    if (limit.rlim_max < count) return false;
    limit.rlim_cur = count;
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// This computer's first IPv4 address that is not loopback, if it has one.
std::optional<std::string> nonLoopbackAddress() {
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
            return address.toString().toStdString();
        }
    }
    return std::nullopt;
}

TEST(MicroHttpdListener, HandsEachRequestToTheMainThreadAndSendsTheAnswerBack) {
    MicroHttpdListener listener;
    WebRequest seen;
    bool onMainThread = false;
    ASSERT_FALSE(listener.listen(0, false, [&](const WebRequest& request) {
        seen = request;
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        WebResponse answer = WebResponse::text(201, "made");
        answer.headers.emplace_back("Referrer-Policy", "no-referrer");
        return answer;
    }));
    ASSERT_GT(listener.boundPort(), 0);
    Client client(listener.boundPort());
    client.send(
        "GET /act?cmd=edit&engine=Web%20Controller&slot=7 HTTP/1.1\r\n"
        "Host: localhost:9033\r\nX-Thing: Yes\r\n\r\n");
    ASSERT_TRUE(client.waitFor("made"));
    EXPECT_EQ(client.received.rfind("HTTP/1.1 201", 0), 0u) << client.received;
    EXPECT_NE(client.received.find("Referrer-Policy: no-referrer"), std::string::npos);
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.path, "/act");
    EXPECT_EQ(seen.parameter("engine"), "Web Controller");
    EXPECT_EQ(seen.parameter("slot"), "7");
    EXPECT_EQ(seen.header("host"), "localhost:9033");
    EXPECT_EQ(seen.header("x-thing"), "Yes");
    EXPECT_EQ(seen.peerAddress, "127.0.0.1");
}

TEST(MicroHttpdListener, StreamsWhatTheMainThreadSendsAndTellsWhenThePeerLeaves) {
    MicroHttpdListener listener;
    std::shared_ptr<WebEventSink> sink;
    bool closed = false;
    ASSERT_FALSE(listener.listen(0, false, [&](const WebRequest&) {
        WebResponse answer;
        answer.contentType = "text/event-stream";
        answer.stream = [&](std::shared_ptr<WebEventSink> opened) {
            sink = std::move(opened);
            sink->setClosedHandler([&] { closed = true; });
            sink->send("retry: 1000\n\n");
        };
        return answer;
    }));
    auto client = std::make_unique<Client>(listener.boundPort());
    client->send("GET /events HTTP/1.1\r\nHost: localhost:9033\r\n\r\n");
    ASSERT_TRUE(client->waitFor("retry: 1000"));
    EXPECT_NE(client->received.find("text/event-stream"), std::string::npos);
    sink->send("event: update\ndata: {}\n\n");
    ASSERT_TRUE(client->waitFor("data: {}"));

    client.reset();  // the browser goes: noticed without waiting for a write to fail
    ASSERT_TRUE(spinUntil([&] { return closed; }));
}

TEST(MicroHttpdListener, StopEndsOpenStreamsAtOnce) {
    MicroHttpdListener listener;
    std::shared_ptr<WebEventSink> sink;
    ASSERT_FALSE(listener.listen(0, false, [&](const WebRequest&) {
        WebResponse answer;
        answer.contentType = "text/event-stream";
        answer.stream = [&](std::shared_ptr<WebEventSink> opened) {
            sink = std::move(opened);
            sink->send("retry: 1000\n\n");
        };
        return answer;
    }));
    Client client(listener.boundPort());
    client.send("GET /events HTTP/1.1\r\nHost: localhost:9033\r\n\r\n");
    ASSERT_TRUE(client.waitFor("retry: 1000"));
    listener.stop();
    EXPECT_TRUE(client.waitUntilClosed());
    sink->send("too late");  // a stream of a stopped server takes nothing
    EXPECT_EQ(sink->queuedBytes(), 0u);
}

TEST(MicroHttpdListener, ATakenPortGivesTheSystemsReason) {
    MicroHttpdListener first;
    ASSERT_FALSE(first.listen(0, false, [](const WebRequest&) { return WebResponse(); }));
    MicroHttpdListener second;
    const auto failure =
        second.listen(first.boundPort(), false, [](const WebRequest&) { return WebResponse(); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, "Address already in use");
}

TEST(MicroHttpdListener, ABodyIsNotReadAndTheAnswerStillComes) {
    MicroHttpdListener listener;
    ASSERT_FALSE(listener.listen(0, false, [&](const WebRequest& request) {
        return WebResponse::text(request.method == "GET" ? 200 : 405, "answer");
    }));
    Client client(listener.boundPort());
    client.send("POST /act HTTP/1.1\r\nHost: localhost:9033\r\nContent-Length: 5\r\n\r\nhello");
    ASSERT_TRUE(client.waitFor("answer"));
    EXPECT_EQ(client.received.rfind("HTTP/1.1 405", 0), 0u) << client.received;
}

// A handler that answers "/events" with a stream and anything else with "ok".
WebListener::Handler streamsAndOk(std::vector<std::shared_ptr<WebEventSink>>& sinks) {
    return [&sinks](const WebRequest& request) {
        if (request.path != "/events") return WebResponse::text(200, "ok");
        WebResponse answer;
        answer.contentType = "text/event-stream";
        answer.stream = [&sinks](std::shared_ptr<WebEventSink> opened) {
            opened->send("retry: 1000\n\n");
            sinks.push_back(std::move(opened));
        };
        return answer;
    };
}

// How long a fresh loopback connection waits for the answer to one request, in ms; -1 when
// none comes or the connection ends first.
double answerMilliseconds(int port, std::string* received = nullptr,
                          const QHostAddress& from = QHostAddress()) {
    Client client(port, from);
    QElapsedTimer timer;
    timer.start();
    client.send("GET /status HTTP/1.1\r\nHost: localhost:9033\r\n\r\n");
    const bool answered = spinUntil([&] {
        return client.received.find("\r\n\r\n") != std::string::npos ||
               client.socket.state() == QAbstractSocket::UnconnectedState;
    });
    if (received) *received = client.received;
    if (!answered || client.received.rfind("HTTP/1.1 ", 0) != 0) return -1;
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Connections held open from loopback addresses, each with its request begun.
std::vector<RawPeer> heldFrom(const std::string& address, int count, int port) {
    std::vector<RawPeer> held(static_cast<std::size_t>(count));
    for (RawPeer& peer : held) {
        if (!peer.connectTo("127.0.0.1", port, address)) ADD_FAILURE() << "no connection";
        peer.send("GET /status HTTP/1.1\r\n");
    }
    return held;
}

// The answer to a whole request from `address`, on a connection that stays held.
std::string answerHeld(RawPeer& peer, const std::string& address, int port) {
    if (!peer.connectTo("127.0.0.1", port, address)) return "no connection";
    peer.send("GET /status HTTP/1.1\r\nHost: localhost:9033\r\n\r\n");
    spinUntil([&] {
        peer.ended();
        return peer.received.find("\r\n\r\n") != std::string::npos;
    });
    return peer.received;
}

// This computer's room: one address up to its share, all addresses together up to the room,
// where an address's connections beyond its share don't count (it can't fill the room alone).
TEST(MicroHttpdListener, ARequestOverALocalLimitIsAnsweredWithTheReason) {
    MicroHttpdLimits limits;
    limits.perLocalAddress = 4;
    limits.localConnections = 6;
    MicroHttpdListener listener(limits);
    std::vector<std::shared_ptr<WebEventSink>> sinks;
    ASSERT_FALSE(listener.listen(0, false, streamsAndOk(sinks)));
    const int port = listener.boundPort();
    std::vector<RawPeer> first = heldFrom("127.0.0.1", 6, port);  // counts 4 of the room
    std::vector<RawPeer> second = heldFrom("127.0.0.2", 1, port);

    RawPeer fromSecond;  // the room's sixth
    EXPECT_EQ(answerHeld(fromSecond, "127.0.0.2", port).rfind("HTTP/1.1 200", 0), 0u)
        << fromSecond.received;
    struct Case {
        std::string address;
        std::string reason;
    };
    for (const Case& over : {Case{"127.0.0.1", "Too many connections from this address"},
                             Case{"127.0.0.3", "Too many connections from this computer"}}) {
        RawPeer peer;
        const std::string received = answerHeld(peer, over.address, port);
        EXPECT_EQ(received.rfind("HTTP/1.1 503", 0), 0u) << over.address << ": " << received;
        EXPECT_NE(received.find(over.reason), std::string::npos) << received;
        EXPECT_TRUE(spinUntil([&] { return peer.ended(); })) << "the connection ends after it";
    }

    first.clear();  // their connections go: requests are served again
    ASSERT_TRUE(spinUntil([&] {
        std::string received;
        return answerMilliseconds(port, &received) >= 0 && received.rfind("HTTP/1.1 200", 0) == 0;
    }));
}

// Another device is played by this computer's own non-loopback address.
TEST(MicroHttpdListener, AnotherDeviceOverItsShareIsAnsweredWithTheReasonAndLoopbackIsNot) {
    const std::optional<std::string> ownAddress = nonLoopbackAddress();
    if (!ownAddress) GTEST_SKIP() << "no network address other than loopback";
    MicroHttpdLimits limits;
    limits.perDevice = 2;
    MicroHttpdListener listener(limits);
    std::vector<std::shared_ptr<WebEventSink>> sinks;
    ASSERT_FALSE(listener.listen(0, true, streamsAndOk(sinks)));
    const int port = listener.boundPort();
    std::vector<RawPeer> device(3);
    for (RawPeer& peer : device) {
        ASSERT_TRUE(peer.connectTo(*ownAddress, port));
    }
    device[2].send("GET /status HTTP/1.1\r\nHost: studio.local:9033\r\n\r\n");
    ASSERT_TRUE(spinUntil([&] { return device[2].ended(); }));
    EXPECT_EQ(device[2].received.rfind("HTTP/1.1 503", 0), 0u) << device[2].received;
    EXPECT_NE(device[2].received.find("Too many connections from this device"), std::string::npos);

    std::vector<RawPeer> local(4);
    for (RawPeer& peer : local) ASSERT_TRUE(peer.connectTo("127.0.0.1", port));
    std::string received;
    EXPECT_GE(answerMilliseconds(port, &received), 0);
    EXPECT_EQ(received.rfind("HTTP/1.1 200", 0), 0u) << received;
}

TEST(MicroHttpdListener, ASenderThatTricklesItsRequestIsCutAfterTheTimeOut) {
    MicroHttpdLimits limits;
    limits.requestSeconds = 0.3;
    MicroHttpdListener listener(limits);
    std::vector<std::shared_ptr<WebEventSink>> sinks;
    ASSERT_FALSE(listener.listen(0, false, streamsAndOk(sinks)));
    const int port = listener.boundPort();
    // An open stream has its request in: the time-out is not for it.
    Client stream(port);
    stream.send("GET /events HTTP/1.1\r\nHost: localhost:9033\r\n\r\n");
    ASSERT_TRUE(spinUntil([&] { return sinks.size() == 1; }));

    RawPeer trickler;
    ASSERT_TRUE(trickler.connectTo("127.0.0.1", port));
    const std::string request = "GET /status HTTP/1.1\r\nHost: localhost:9033\r\nX-Pad: ";
    std::size_t sent = 0;
    QElapsedTimer timer;
    timer.start();
    QElapsedTimer sinceByte;
    sinceByte.start();
    // A byte every 20 ms keeps the connection busy, far longer than the time-out.
    ASSERT_TRUE(spinUntil(
        [&] {
            if (sinceByte.elapsed() >= 20) {
                trickler.send(std::string(1, sent < request.size() ? request[sent] : 'x'));
                ++sent;
                sinceByte.restart();
            }
            return trickler.ended();
        },
        5000));
    EXPECT_GE(timer.elapsed(), 300);
    EXPECT_TRUE(trickler.received.empty()) << trickler.received;
    EXPECT_NE(stream.socket.state(), QAbstractSocket::UnconnectedState);
}

TEST(MicroHttpdListener, AnswersKeepTheConnectionForTheNextRequest) {
    MicroHttpdListener listener;
    int served = 0;
    ASSERT_FALSE(listener.listen(0, false, [&](const WebRequest&) {
        return WebResponse::text(200, "answer " + std::to_string(++served) + "\n");
    }));
    Client client(listener.boundPort());
    client.send("GET /act?cmd=value HTTP/1.1\r\nHost: localhost:9033\r\n\r\n");
    ASSERT_TRUE(client.waitFor("answer 1"));
    client.send("GET /act?cmd=value HTTP/1.1\r\nHost: localhost:9033\r\n\r\n");
    ASSERT_TRUE(client.waitFor("answer 2")) << client.received;
    EXPECT_EQ(client.received.find("Connection: close"), std::string::npos) << client.received;
    EXPECT_NE(client.socket.state(), QAbstractSocket::UnconnectedState);
}

// Slow peers that send a request's start and then a byte now and then, never the whole.
std::vector<RawPeer> slowPeers(std::size_t count, const std::string& address, int port) {
    std::vector<RawPeer> peers(count);
    for (RawPeer& peer : peers) {
        if (!peer.connectTo(address, port)) ADD_FAILURE() << "no connection to " << address;
        peer.send("GET /status HTTP/1.1\r\nHo");
    }
    for (RawPeer& peer : peers) peer.send("s");
    return peers;
}

// One local program holding 500 slow connections from 127.0.0.1 (beside 16 open streams)
// doesn't shut out the user's pages from other local addresses, and its own next request is
// told why it is refused.
TEST(MicroHttpdListener, OneLocalAddressCannotShutOutTheOtherLocalPages) {
    ASSERT_TRUE(descriptorsFor(4096)) << "the test needs 4096 file descriptors";
    MicroHttpdLimits limits;
    limits.requestSeconds = 120;  // the flood is held, not cut, however slow the machine
    MicroHttpdListener listener(limits);
    std::vector<std::shared_ptr<WebEventSink>> sinks;
    ASSERT_FALSE(listener.listen(0, false, streamsAndOk(sinks)));
    const int port = listener.boundPort();
    std::vector<std::unique_ptr<Client>> streams;
    for (int i = 0; i < 16; ++i) {
        streams.push_back(std::make_unique<Client>(port));
        streams.back()->send("GET /events HTTP/1.1\r\nHost: localhost:9033\r\n\r\n");
    }
    ASSERT_TRUE(spinUntil([&] { return sinks.size() == streams.size(); }));
    // ::1 where the listener has it: this computer may have no IPv6, or another program may
    // hold the port there (the listener then does without).
    std::vector<QHostAddress> others{QHostAddress("127.0.0.2"), QHostAddress("127.0.0.3")};
    if (std::string received;
        answerMilliseconds(port, &received, QHostAddress::LocalHostIPv6) >= 0) {
        others.push_back(QHostAddress::LocalHostIPv6);
    }
    std::vector<RawPeer> flood = slowPeers(500, "127.0.0.1", port);

    // Taken after all of the flood's connections: the answer says they have all been seen.
    RawPeer over;
    ASSERT_TRUE(over.connectTo("127.0.0.1", port));
    over.send("GET /status HTTP/1.1\r\nHost: localhost:9033\r\n\r\n");
    ASSERT_TRUE(spinUntil([&] { return over.ended(); }));
    EXPECT_EQ(over.received.rfind("HTTP/1.1 503", 0), 0u) << over.received;
    EXPECT_NE(over.received.find("Too many connections from this address"), std::string::npos)
        << over.received;

    for (const QHostAddress& other : others) {
        std::vector<double> waits;
        for (int i = 0; i < 5; ++i) {
            std::string received;
            waits.push_back(answerMilliseconds(port, &received, other));
            ASSERT_GE(waits.back(), 0) << other.toString().toStdString() << ": " << received;
            EXPECT_EQ(received.rfind("HTTP/1.1 200", 0), 0u) << received;
        }
        std::sort(waits.begin(), waits.end());
        EXPECT_LT(waits[waits.size() / 2], 100.0) << other.toString().toStdString();
        RecordProperty("medianMilliseconds_" + other.toString().toStdString(),
                       std::to_string(waits[waits.size() / 2]));
    }
    EXPECT_TRUE(
        std::none_of(flood.begin(), flood.end(), [](RawPeer& peer) { return peer.ended(); }));
    EXPECT_TRUE(std::none_of(streams.begin(), streams.end(), [](const auto& stream) {
        return stream->socket.state() == QAbstractSocket::UnconnectedState;
    }));
}

// The process's soft descriptor limit set to `count` while it lives, then put back.
struct DescriptorLimit {
    rlimit saved{};
    bool set = false;

    explicit DescriptorLimit(rlim_t count) {
        if (getrlimit(RLIMIT_NOFILE, &saved) != 0 || saved.rlim_max < count) return;
        rlimit lowered = saved;
        lowered.rlim_cur = count;
        set = setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~DescriptorLimit() {
        if (set) setrlimit(RLIMIT_NOFILE, &saved);
    }
};

// At the common limit of 1024 descriptors the listener keeps a reserve for the rest of the
// app: one local address can't hold every connection it may take, and another local address
// is still answered.
TEST(MicroHttpdListener, AtALowDescriptorLimitOneLocalAddressLeavesRoomForTheOthers) {
    const DescriptorLimit limit(1024);
    if (!limit.set) GTEST_SKIP() << "the descriptor limit can't be set to 1024";
    MicroHttpdLimits limits;
    limits.requestSeconds = 120;
    MicroHttpdListener listener(limits);
    std::vector<std::shared_ptr<WebEventSink>> sinks;
    ASSERT_FALSE(listener.listen(0, false, streamsAndOk(sinks)));
    const int port = listener.boundPort();
    std::vector<RawPeer> flood = slowPeers(300, "127.0.0.1", port);

    std::string received;
    EXPECT_GE(answerMilliseconds(port, &received, QHostAddress("127.0.0.2")), 0) << received;
    EXPECT_EQ(received.rfind("HTTP/1.1 200", 0), 0u) << received;
    const auto held =
        std::count_if(flood.begin(), flood.end(), [](RawPeer& peer) { return !peer.ended(); });
    EXPECT_LT(held, 300);
    RecordProperty("heldOf300", static_cast<int>(held));
}

// Another device is played by this computer's own non-loopback address, with eight devices'
// full share of connections: the user's pages on this computer are still answered.
TEST(MicroHttpdListener, OtherDevicesCannotTakeTheRoomOfThisComputersPages) {
    const std::optional<std::string> ownAddress = nonLoopbackAddress();
    if (!ownAddress) GTEST_SKIP() << "no network address other than loopback";
    ASSERT_TRUE(descriptorsFor(4096)) << "the test needs 4096 file descriptors";
    MicroHttpdLimits limits;
    limits.hardPerDevice = 8 * 64;
    MicroHttpdListener listener(limits);
    std::vector<std::shared_ptr<WebEventSink>> sinks;
    ASSERT_FALSE(listener.listen(0, true, streamsAndOk(sinks)));
    const int port = listener.boundPort();
    std::vector<RawPeer> devices = slowPeers(8 * 64, *ownAddress, port);

    for (int i = 0; i < 5; ++i) {
        std::string received;
        const double wait = answerMilliseconds(port, &received);
        ASSERT_GE(wait, 0) << received;
        EXPECT_EQ(received.rfind("HTTP/1.1 200", 0), 0u) << received;
        RecordProperty("milliseconds_" + std::to_string(i), std::to_string(wait));
    }
}

// Pages that open an event stream and close it again at once, a thousand times, each find a
// place: a handler that keeps 16 streams at most, as the web server does, learns of each
// close before the next request.
TEST(MicroHttpdListener, AClosedStreamFreesItsPlaceAtOnce) {
    MicroHttpdListener listener;
    int open = 0;
    std::vector<std::shared_ptr<WebEventSink>> sinks;
    ASSERT_FALSE(listener.listen(0, false, [&](const WebRequest&) {
        if (open >= 16) return WebResponse::text(503, "Too many pages are open.\n");
        WebResponse answer;
        answer.contentType = "text/event-stream";
        answer.stream = [&](std::shared_ptr<WebEventSink> opened) {
            ++open;
            opened->setClosedHandler([&] {
                EXPECT_GT(open, 0);
                --open;
            });
            opened->send("retry: 1000\n\n");
            sinks.push_back(std::move(opened));
        };
        return answer;
    }));
    // A keep-alive line a second on every stream, as the web server sends.
    QTimer keepAlive;
    QObject::connect(&keepAlive, &QTimer::timeout, [&] {
        for (const auto& sink : sinks) sink->send(":\n\n");
    });
    keepAlive.start(1000);

    int refused = 0;
    for (int i = 0; i < 1000; ++i) {
        RawPeer page;
        ASSERT_TRUE(page.connectTo("127.0.0.1", listener.boundPort()));
        page.send("GET /events HTTP/1.1\r\nHost: localhost:9033\r\n\r\n");
        ASSERT_TRUE(spinUntil([&] {
            page.ended();
            return page.received.find("\r\n\r\n") != std::string::npos;
        }));
        if (page.received.rfind("HTTP/1.1 503", 0) == 0) ++refused;
    }
    EXPECT_EQ(refused, 0);
    RecordProperty("refused", refused);
    EXPECT_TRUE(spinUntil([&] { return open == 0; }));
}

}  // namespace
}  // namespace veldrin::test::micro_httpd_listener_tests
