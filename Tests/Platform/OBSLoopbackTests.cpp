#include <gtest/gtest.h>

#include <QWebSocket>
#include <QWebSocketServer>
#include <optional>
#include <string>
#include <vector>

#include "Platform/QtScheduler.h"
#include "Platform/QtWebSocketClient.h"
#include "SpinEventLoop.h"
#include "Support/FakeFileSystem.h"
#include "VeldrinCore/Foundation/Base64.h"
#include "VeldrinCore/Foundation/Sha256.h"
#include "VeldrinCore/Targets/OBS/OBSClient.h"

namespace veldrin::test {
namespace {

std::string base64OfSha256(const std::string& text) {
    return Base64::encode(Sha256::hash(text));
}

// A minimal obs-websocket 5 server on loopback: it asks for a password, closes with 4009 when
// the Identify's answer is wrong, and answers GetVersion and GetSceneList.
class LoopbackOBSServer {
  public:
    static constexpr const char* kChallenge = "+IxH4CnCiqpX1rM9scsNynZzbOe4KhDeYcTNS3PDaeY=";
    static constexpr const char* kSalt = "lM1GncleQOaCu9lT1yeUZhFYnqhsLLP1G5lAGo3ixaI=";

    explicit LoopbackOBSServer(std::string password)
        : password_(std::move(password)), server_("obs", QWebSocketServer::NonSecureMode) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QWebSocketServer::newConnection, &server_, [this] {
            QWebSocket* peer = server_.nextPendingConnection();
            peer->setParent(&server_);  // the caller owns it: it goes with the server
            QObject::connect(peer, &QWebSocket::textMessageReceived, peer,
                             [this, peer](const QString& text) {
                                 answer(*peer, Json::parse(text.toStdString()));
                             });
            send(*peer, 0,
                 {{"obsWebSocketVersion", "5.4.2"},
                  {"rpcVersion", 1},
                  {"authentication", {{"challenge", kChallenge}, {"salt", kSalt}}}});
        });
    }

    std::int64_t port() const { return server_.serverPort(); }

    std::vector<Json> identifies;
    std::vector<std::string> requestTypes;

  private:
    static void send(QWebSocket& peer, int op, const Json& data) {
        peer.sendTextMessage(QString::fromStdString(Json{{"op", op}, {"d", data}}.dump()));
    }

    void answer(QWebSocket& peer, const Json& message) {
        const int op = message.at("op").get<int>();
        const Json& data = message.at("d");
        if (op == 1) {
            identifies.push_back(data);
            const std::string secret = base64OfSha256(password_ + kSalt);
            const Json expected = base64OfSha256(secret + kChallenge);
            if (!data.contains("authentication") || data["authentication"] != expected) {
                peer.close(static_cast<QWebSocketProtocol::CloseCode>(4009),
                           "Authentication failed.");
                return;
            }
            send(peer, 2, {{"negotiatedRpcVersion", 1}});
        } else if (op == 6) {
            const std::string type = data.at("requestType").get<std::string>();
            requestTypes.push_back(type);
            Json reply{{"requestType", type},
                       {"requestId", data.at("requestId")},
                       {"requestStatus", {{"result", true}, {"code", 100}}}};
            if (type == "GetVersion") {
                reply["responseData"] = {{"obsVersion", "30.1.2"}, {"rpcVersion", 1}};
            } else if (type == "GetSceneList") {
                // OBS numbers its scenes from the bottom of its list up.
                reply["responseData"] = {{"currentProgramSceneName", "Live"},
                                         {"scenes",
                                          {{{"sceneName", "Intro"}, {"sceneIndex", 1}},
                                           {{"sceneName", "Live"}, {"sceneIndex", 0}}}}};
            } else {
                reply["requestStatus"] = {{"result", false}, {"code", 204}};
            }
            send(peer, 7, reply);
        }
    }

    std::string password_;
    QWebSocketServer server_;
};

// The client, the Qt WebSocket adapter and the Qt scheduler against a real local server.
struct LoopbackClient {
    LoopbackClient(std::int64_t port, const std::string& password) {
        client.setSettings({"127.0.0.1", port, password});
    }
    ~LoopbackClient() { client.release(); }

    QtWebSocketClient sockets;
    QtScheduler scheduler;
    FakeFileSystem files;
    OBSClient client{OBSClient::Services{sockets, scheduler, files, nullptr, {}}};
};

TEST(OBSLoopback, AuthenticatesIdentifiesAndListsTheScenes) {
    LoopbackOBSServer server("supersecretpassword");
    LoopbackClient obs(server.port(), "supersecretpassword");
    bool toldUsable = false;
    Connection observer = obs.client.observeConnection([&](bool usable) { toldUsable = usable; });

    obs.client.retain();
    ASSERT_TRUE(spinUntil([&] { return toldUsable; })) << describe(obs.client.state().get());

    EXPECT_EQ(obs.client.state().get(), OBSClientState(OBSState::Connected{"30.1.2"}));
    ASSERT_EQ(server.identifies.size(), 1u);
    EXPECT_EQ(server.identifies[0].value("rpcVersion", 0), 1);
    EXPECT_EQ(server.requestTypes, (std::vector<std::string>{"GetVersion", "GetSceneList"}));
    EXPECT_EQ(obs.client.sceneList().get(), (std::vector<std::string>{"Intro", "Live"}));
    EXPECT_EQ(obs.client.programScene().get(), "Live");
}

// OBS's close code for a refused password has to come through the adapter intact.
TEST(OBSLoopback, ARefusedPasswordEndsInAuthFailed) {
    LoopbackOBSServer server("supersecretpassword");
    LoopbackClient obs(server.port(), "wrong");

    obs.client.retain();
    ASSERT_TRUE(spinUntil([&] {
        return obs.client.state().get() == OBSClientState(OBSState::AuthFailed{});
    })) << describe(obs.client.state().get());
    EXPECT_EQ(server.identifies.size(), 1u);
    EXPECT_TRUE(server.requestTypes.empty());
    EXPECT_TRUE(obs.client.sceneList().get().empty());
}

}  // namespace
}  // namespace veldrin::test
