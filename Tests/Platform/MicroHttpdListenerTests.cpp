#include "Platform/MicroHttpdListener.h"

#include <gtest/gtest.h>

#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SpinEventLoop.h"

namespace veldrin::test::micro_httpd_listener_tests {
namespace {

// A raw HTTP/1.1 client on loopback that keeps every byte it receives.
struct Client {
    QTcpSocket socket;
    std::string received;

    explicit Client(int port) {
        QObject::connect(&socket, &QTcpSocket::readyRead,
                         [this] { received += socket.readAll().toStdString(); });
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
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

    client.reset();  // the browser goes
    // A gone peer is noticed at the next write, as the server's keep-alive lines make sure.
    ASSERT_TRUE(spinUntil([&] {
        sink->send(":\n\n");
        return closed;
    }));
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

TEST(MicroHttpdListener, OneAddressGetsNoMoreThanItsShareOfConnections) {
    MicroHttpdListener listener;
    ASSERT_FALSE(listener.listen(0, false, [](const WebRequest&) { return WebResponse(); }));
    std::vector<std::unique_ptr<Client>> clients;
    for (unsigned i = 0; i <= MicroHttpdListener::kPerAddressLimit; ++i) {
        clients.push_back(std::make_unique<Client>(listener.boundPort()));
    }
    // The library closes what is over the limit as soon as it takes it.
    EXPECT_TRUE(spinUntil([&] {
        return std::count_if(clients.begin(), clients.end(), [](const auto& client) {
                   return client->socket.state() == QAbstractSocket::UnconnectedState;
               }) == 1;
    }));
}

}  // namespace
}  // namespace veldrin::test::micro_httpd_listener_tests
