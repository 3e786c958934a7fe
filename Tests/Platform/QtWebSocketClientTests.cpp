#include <gtest/gtest.h>

#include <QWebSocket>
#include <QWebSocketServer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/QtWebSocketClient.h"
#include "SpinEventLoop.h"

namespace veldrin::test {
namespace {

// A local server that echoes text, closes on "close please" and vanishes on "drop".
class EchoServer {
  public:
    EchoServer() : server_("test", QWebSocketServer::NonSecureMode) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QWebSocketServer::newConnection, &server_, [this] {
            QWebSocket* peer = server_.nextPendingConnection();
            peer->setParent(&server_);  // the caller owns it: it goes with the server
            QObject::connect(
                peer, &QWebSocket::textMessageReceived, peer, [peer](const QString& text) {
                    if (text == "close please") {
                        peer->close(QWebSocketProtocol::CloseCodeGoingAway, "shutting down");
                    } else if (text == "drop") {
                        peer->flush();
                        peer->abort();
                    } else {
                        peer->sendTextMessage("echo " + text);
                    }
                });
        });
    }
    std::string url() const { return "ws://127.0.0.1:" + std::to_string(server_.serverPort()); }

  private:
    QWebSocketServer server_;
};

struct Session {
    explicit Session(WebSocket& socket) {
        links.push_back(socket.opened.connect([this, &socket] {
            isOpen = true;
            socket.sendText("{\"op\":1}");
            socket.sendText(last);
        }));
        links.push_back(socket.textReceived.connect(
            [this](std::string_view text) { texts.emplace_back(text); }));
        links.push_back(
            socket.closed.connect([this](const WebSocketClose& close) { ending = close; }));
    }
    std::string last;
    bool isOpen = false;
    std::vector<std::string> texts;
    std::optional<WebSocketClose> ending;
    std::vector<Connection> links;
};

TEST(QtWebSocketClient, ReportsTheServersCloseFrameAndTellsADropApart) {
    EchoServer server;
    QtWebSocketClient client;
    struct Case {
        std::string name;
        std::string lastMessage;
        WebSocketClose expected;
    };
    const std::vector<Case> cases = {
        {"server closes", "close please", {1001, "shutting down", std::nullopt}},
        {"server drops", "drop", {WebSocketClose::kNoCloseFrame, {}, std::nullopt}},
    };
    for (const Case& c : cases) {
        auto socket = client.open(server.url());
        Session session(*socket);
        session.last = c.lastMessage;
        ASSERT_TRUE(spinUntil([&] { return session.ending.has_value(); })) << c.name;
        EXPECT_EQ(session.texts, std::vector<std::string>{"echo {\"op\":1}"}) << c.name;
        EXPECT_EQ(session.ending->code, c.expected.code) << c.name;
        EXPECT_EQ(session.ending->reason, c.expected.reason) << c.name;
        EXPECT_EQ(session.ending->error.has_value(),
                  c.expected.code == WebSocketClose::kNoCloseFrame)
            << c.name;
    }

    // Nobody listening at all: no close frame either.
    auto nowhere = client.open("ws://127.0.0.1:1");
    Session failed(*nowhere);
    ASSERT_TRUE(spinUntil([&] { return failed.ending.has_value(); }));
    EXPECT_EQ(failed.ending->code, WebSocketClose::kNoCloseFrame);
    ASSERT_TRUE(failed.ending->error.has_value());
    EXPECT_EQ(failed.ending->error->kind, TransportError::Kind::refused);
}

TEST(QtWebSocketClient, ClientCloseCompletesTheHandshake) {
    EchoServer server;
    QtWebSocketClient client;
    auto socket = client.open(server.url());
    Session session(*socket);
    auto link = socket->textReceived.connect([&](std::string_view) { socket->close(1001, "bye"); });
    ASSERT_TRUE(spinUntil([&] { return session.ending.has_value(); }));
    EXPECT_EQ(session.ending->code, 1001);
    EXPECT_FALSE(session.ending->error.has_value());
}

}  // namespace
}  // namespace veldrin::test
