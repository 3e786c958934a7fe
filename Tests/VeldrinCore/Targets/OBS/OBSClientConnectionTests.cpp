#include <gtest/gtest.h>

#include "OBSClientFixture.h"
#include "VeldrinCore/Model/NetworkSettings.h"

namespace veldrin::test::obs_client_connection_tests {
namespace {

using OBSClientConnection = OBSClientFixture;

TEST_F(OBSClientConnection, HandshakeWithoutAuthenticationIdentifiesLoadsScenesThenTellsObservers) {
    std::vector<OBSClientState> states;
    auto watch = client.state().changed.connect([&](const auto& s) { states.push_back(s); });
    std::vector<std::vector<std::string>> scenesWhenTold;
    Connection observer = client.observeConnection([&](bool usable) {
        if (usable) scenesWhenTold.push_back(client.sceneList().get());
    });

    client.retain();
    ASSERT_EQ(sockets.openedURLs, std::vector<std::string>{"ws://localhost:4455"});
    server.accept();
    ASSERT_EQ(server.socket().sentTexts.size(), 1u);
    EXPECT_EQ(Json::parse(server.socket().sentTexts[0]),
              Json::parse(R"({"op": 1, "d": {"rpcVersion": 1, "eventSubscriptions": 2047}})"));
    server.pump();

    EXPECT_EQ(states,
              (std::vector<OBSClientState>{OBSState::Connecting{}, OBSState::Connected{"30.1.2"}}));
    // The first two requests: the version, then the scene list, whose data is left out.
    EXPECT_EQ(server.socket().sentTexts[1],
              Json::parse(R"({"op":6,"d":{"requestType":"GetVersion","requestId":"1"}})").dump());
    EXPECT_EQ(Json::parse(server.socket().sentTexts[2]),
              Json::parse(R"({"op":6,"d":{"requestType":"GetSceneList","requestId":"2"}})"));
    EXPECT_EQ(scenesWhenTold, (std::vector<std::vector<std::string>>{{"Intro", "Live"}}));
    EXPECT_EQ(client.programScene().get(), "Live");
    EXPECT_EQ(logs.messages("obs"), std::vector<std::string>{"OBS connected (30.1.2)"});
}

TEST_F(OBSClientConnection, AuthenticationAnswersTheChallengeWithTheRightPassword) {
    struct Case {
        const char* name;
        std::string host;
        std::string setting;
        std::optional<std::string> ownPassword;  // in OBS's configuration
        bool accepted;
    };
    const Case cases[] = {
        {"password setting", "", "supersecretpassword", std::nullopt, true},
        {"OBS's own password, local host", "127.0.0.1", "", "supersecretpassword", true},
        {"setting wins over OBS's own", "", "supersecretpassword", "other", true},
        {"wrong setting", "localhost", "wrong", "supersecretpassword", false},
        // A remote OBS must never get an answer made from the local OBS's password.
        {"OBS's own password is not sent to another host", "192.168.1.20", "",
         "supersecretpassword", false},
    };
    for (const auto& c : cases) {
        ManualScheduler time;
        FakeWebSocketClient transport;
        FakeFileSystem disk;
        if (c.ownPassword) {
            disk.write(kConfigJson, Json{{"server_enabled", true},
                                         {"server_port", 4455},
                                         {"server_password", *c.ownPassword}}
                                        .dump());
        }
        OBSClient obs({transport, time, disk, nullptr, {kConfigFolder}});
        obs.setSettings({c.host, 0, c.setting});
        FakeOBSServer obsServer(transport);
        obsServer.password = "supersecretpassword";
        obs.retain();
        obsServer.accept();
        obsServer.pump();
        EXPECT_EQ(obs.isConnected(), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(obsServer.identifies.at(0)["authentication"],
                      "1Ct943GAT+6YQUUX47Ia/ncufilbe6+oD6lY+5kaCu4=")
                << c.name;
        } else {
            EXPECT_EQ(obs.state().get(), OBSClientState(OBSState::AuthFailed{})) << c.name;
        }
    }
}

TEST_F(OBSClientConnection,
       OwnPasswordIsReadFromTheIniOfOlderOBSAndAnEmptyOneIsUsedWhenNotRequired) {
    files.write(std::string(kConfigFolder) + "/global.ini",
                "[General]\nName=x\n\n[OBSWebSocket]\nServerEnabled=true\nServerPort=4455\n"
                "AuthRequired=true\nServerPassword=supersecretpassword\n");
    server.password = "supersecretpassword";
    connect();
    EXPECT_TRUE(client.isConnected());

    // "auth_required" false: the answer is computed from the empty password.
    writeOwnSettings(true, 4455, "supersecretpassword", false);
    server.password = "";
    client.setSettings({"", 4455, ""});
    server.accept();
    server.pump();
    EXPECT_TRUE(client.isConnected());
}

TEST_F(OBSClientConnection, RefusedPasswordRetriesAfterThirtySeconds) {
    server.password = "right";
    client.setSettings({"", 0, "wrong"});
    connect();
    EXPECT_EQ(client.state().get(), OBSClientState(OBSState::AuthFailed{}));
    scheduler.advance(29.9);
    EXPECT_EQ(sockets.openedURLs.size(), 1u);
    scheduler.advance(0.1);
    EXPECT_EQ(sockets.openedURLs.size(), 2u);
    EXPECT_EQ(client.state().get(), OBSClientState(OBSState::Connecting{}));
}

TEST_F(OBSClientConnection, LossesRetryAfterFifteenSecondsWhileConnectingAndThreeWhenConnected) {
    std::vector<bool> told;
    Connection observer = client.observeConnection([&](bool usable) { told.push_back(usable); });
    client.retain();
    sockets.last->drop();
    EXPECT_EQ(client.state().get(), OBSClientState(OBSState::NotRunning{}));
    scheduler.advance(14.9);
    EXPECT_EQ(sockets.openedURLs.size(), 1u);
    scheduler.advance(0.1);
    ASSERT_EQ(sockets.openedURLs.size(), 2u);
    EXPECT_TRUE(told.empty());

    server.accept();
    server.pump();
    logs.clear();
    server.socket().serverCloses(1000, "");
    EXPECT_EQ(client.state().get(), OBSClientState(OBSState::NotRunning{}));
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_EQ(logs.messages("obs"), std::vector<std::string>{"OBS disconnected"});
    scheduler.advance(2.9);
    EXPECT_EQ(sockets.openedURLs.size(), 2u);
    scheduler.advance(0.1);
    EXPECT_EQ(sockets.openedURLs.size(), 3u);
}

TEST_F(OBSClientConnection, ServerSwitchedOffInOBSsOwnSettings) {
    writeOwnSettings(false, 4455, "");
    // Local host, no port: no attempt at all, checked again every 15 s.
    client.retain();
    EXPECT_EQ(client.state().get(), OBSClientState(OBSState::ServerOff{}));
    EXPECT_TRUE(sockets.openedURLs.empty());
    writeOwnSettings(true, 4455, "");
    scheduler.advance(15);
    EXPECT_EQ(sockets.openedURLs.size(), 1u);
    client.release();

    // With a port set the attempt is made; its loss while OBS runs says the server is off.
    writeOwnSettings(false, 4455, "");
    launchOBS();
    client.setSettings({"localhost", 4455, ""});
    client.retain();
    ASSERT_EQ(sockets.openedURLs.size(), 2u);
    sockets.last->drop();
    EXPECT_EQ(client.state().get(), OBSClientState(OBSState::ServerOff{}));

    // "LOCALHOST" is not a local host: no decision before the attempt.
    client.setSettings({"LOCALHOST", 0, ""});
    EXPECT_EQ(sockets.openedURLs.back(), "ws://LOCALHOST:4455");
}

TEST_F(OBSClientConnection, AddressesFromHostAndPortSettings) {
    struct Case {
        const char* name;
        std::string host;
        std::int64_t port;
        std::optional<int> ownPort;
        std::optional<std::string> url;  // none: "Bad address"
    };
    const Case cases[] = {
        {"defaults", "", 0, std::nullopt, "ws://localhost:4455"},
        {"OBS's own port", "", 0, 4460, "ws://localhost:4460"},
        {"OBS's own port for a remote host", "studio.lan", 0, 4460, "ws://studio.lan:4460"},
        {"port setting wins", "10.0.0.2", 4470, 4460, "ws://10.0.0.2:4470"},
        {"negative port counts as unset", "", -1, std::nullopt, "ws://localhost:4455"},
        {"IPv6 loopback in brackets", "::1", 4455, std::nullopt, "ws://[::1]:4455"},
        {"space in host", "my host", 4455, std::nullopt, std::nullopt},
        {"path in host", "host/x", 4455, std::nullopt, std::nullopt},
        {"port above 65535 is not wrapped", "", 70000, std::nullopt, std::nullopt},
        {"OBS's own port out of range", "", 0, 65536, std::nullopt},
    };
    for (const auto& c : cases) {
        ManualScheduler time;
        FakeWebSocketClient transport;
        FakeFileSystem disk;
        if (c.ownPort) {
            disk.write(kConfigJson,
                       Json{{"server_enabled", true}, {"server_port", *c.ownPort}}.dump());
        }
        OBSClient obs({transport, time, disk, nullptr, {kConfigFolder}});
        obs.setSettings({c.host, c.port, ""});
        obs.retain();
        if (c.url) {
            EXPECT_EQ(transport.openedURLs, std::vector<std::string>{*c.url}) << c.name;
        } else {
            EXPECT_TRUE(transport.openedURLs.empty()) << c.name;
            EXPECT_EQ(obs.state().get(), OBSClientState(OBSState::Failed{"Bad address"})) << c.name;
            time.advance(100);  // no retry
            EXPECT_TRUE(transport.openedURLs.empty()) << c.name;
        }
    }
}

TEST_F(OBSClientConnection, UsersOpenAndCloseOneConnection) {
    client.retain();
    client.retain();
    EXPECT_EQ(sockets.openedURLs.size(), 1u);
    FakeWebSocket* socket = sockets.last;
    client.release();
    EXPECT_FALSE(socket->closeRequested);
    client.release();
    ASSERT_TRUE(socket->closeRequested);
    EXPECT_EQ(socket->closeRequested->code, 1001);
    EXPECT_EQ(client.state().get(), OBSClientState(OBSState::Idle{}));
    client.release();
    EXPECT_EQ(client.users(), 0);
    EXPECT_EQ(client.state().get(), OBSClientState(OBSState::Idle{}));
    scheduler.advance(60);
    EXPECT_EQ(sockets.openedURLs.size(), 1u);
}

TEST_F(OBSClientConnection, ChangedSettingsReconnectAndEqualOnesDoNothing) {
    NetworkSettings network;
    network.obsPort = 4455;
    client.setSettings(OBSClient::Settings::from(network));
    connect();
    std::vector<bool> told;
    Connection observer = client.observeConnection([&](bool usable) { told.push_back(usable); });
    std::vector<OBSClientState> states;
    auto watch = client.state().changed.connect([&](const auto& s) { states.push_back(s); });

    client.setSettings({"", 4455, ""});
    EXPECT_EQ(sockets.openedURLs.size(), 1u);
    client.setSettings({"", 4456, ""});
    EXPECT_EQ(sockets.openedURLs.back(), "ws://localhost:4456");
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_EQ(states, std::vector<OBSClientState>{OBSState::Connecting{}});
}

TEST_F(OBSClientConnection, ObservingWhileConnectedCallsAtOnceAndWhileConnectingDoesNot) {
    client.retain();
    int calls = 0;
    Connection observer = client.observeConnection([&](bool) { ++calls; });
    EXPECT_EQ(calls, 0);
    server.accept();
    server.pump();
    EXPECT_EQ(calls, 1);
    Connection second = client.observeConnection([&](bool) { ++calls; });
    EXPECT_EQ(calls, 2);
    second.disconnect();
    server.socket().drop();
    EXPECT_EQ(calls, 3);
}

TEST_F(OBSClientConnection, LaunchingOBSRetriesAfterThreeSeconds) {
    client.retain();
    sockets.last->drop();
    launchOBS();
    scheduler.advance(3);
    EXPECT_EQ(sockets.openedURLs.size(), 2u);
    // Another application's launch changes nothing.
    sockets.last->drop();
    workspace.launch("org.gnome.Terminal.desktop", "Terminal");
    scheduler.advance(3);
    EXPECT_EQ(sockets.openedURLs.size(), 2u);
}

TEST_F(OBSClientConnection, UnansweredRequestTimesOutAndReconnects) {
    server.unanswered = {"GetVersion"};
    client.retain();
    server.accept();
    server.pump();
    EXPECT_EQ(client.state().get(), OBSClientState(OBSState::Connecting{}));
    scheduler.advance(OBSClient::kRequestTimeout);
    EXPECT_EQ(client.state().get(), OBSClientState(OBSState::NotRunning{}));
    server.unanswered.clear();
    scheduler.advance(OBSClient::kRetryAfterFailedAttempt);
    ASSERT_EQ(sockets.openedURLs.size(), 2u);
    server.accept();
    server.pump();
    EXPECT_TRUE(client.isConnected());
}

TEST_F(OBSClientConnection, AHandshakeThatNeverEndsTimesOutAndIsTriedAgain) {
    client.retain();
    sockets.last->serverOpens();  // the server takes the connection and never says Hello
    scheduler.advance(OBSClient::kHandshakeTimeout - 0.1);
    EXPECT_EQ(client.state().get(), OBSClientState(OBSState::Connecting{}));
    scheduler.advance(0.1);
    EXPECT_EQ(client.state().get(), OBSClientState(OBSState::NotRunning{}));

    // Hello, then no answer to Identify: the same.
    scheduler.advance(OBSClient::kRetryAfterFailedAttempt);
    ASSERT_EQ(sockets.openedURLs.size(), 2u);
    server.accept();
    ASSERT_EQ(server.socket().sentTexts.size(), 1u);  // Identify, left unanswered
    scheduler.advance(OBSClient::kHandshakeTimeout);
    EXPECT_EQ(client.state().get(), OBSClientState(OBSState::NotRunning{}));

    // A handshake that ends in time leaves the connection up.
    scheduler.advance(OBSClient::kRetryAfterFailedAttempt);
    ASSERT_EQ(sockets.openedURLs.size(), 3u);
    server.accept();
    server.pump();
    ASSERT_TRUE(client.isConnected());
    scheduler.advance(OBSClient::kHandshakeTimeout * 2);
    EXPECT_TRUE(client.isConnected());
    EXPECT_EQ(sockets.openedURLs.size(), 3u);
}

TEST_F(OBSClientConnection, ConnectionLostDuringTheIdentifiedSequenceNeverReportsConnected) {
    server.unanswered = {"GetSceneList"};
    std::vector<bool> told;
    Connection observer = client.observeConnection([&](bool usable) { told.push_back(usable); });
    connect();
    ASSERT_TRUE(client.isConnected());  // GetVersion answered, the scene list still loading
    client.setSettings({"", 4460, ""});
    EXPECT_EQ(client.state().get(), OBSClientState(OBSState::Connecting{}));
    // Told that the connection ended, never that it became usable.
    EXPECT_EQ(told, std::vector<bool>{false});
}

TEST_F(OBSClientConnection, MalformedMessagesAreDroppedAndTheNextOneIsHandled) {
    client.retain();
    server.accept();
    const std::size_t sent = server.socket().sentTexts.size();
    // The last one nests so deep that copying its data would overflow the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& text : std::vector<std::string>{
             "not json", "[1,2]", R"({"op":"0","d":{}})", R"({"op":0})", R"({"op":4,"d":{}})",
             R"({"op":0,"d":[]})", R"({"op":0,"d":{"rpcVersion":1,"x":)" + deep + "}}"}) {
        server.sendText(text);
    }
    EXPECT_EQ(server.socket().sentTexts.size(), sent);
    server.sendText(R"({"op":0,"d":{"rpcVersion":1}})");
    EXPECT_EQ(server.socket().sentTexts.size(), sent + 1);
}

}  // namespace
}  // namespace veldrin::test::obs_client_connection_tests
