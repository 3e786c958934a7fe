#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "OBSClientFixture.h"

namespace veldrin::test::obs_client_request_tests {
namespace {

using OBSClientRequests = OBSClientFixture;

std::optional<Json> requestNow(OBSClient& client, const std::string& type, const Json& data,
                               bool* answered = nullptr) {
    std::optional<Json> result;
    client.request(type, data, [&](std::optional<Json> reply) {
        result = std::move(reply);
        if (answered) *answered = true;
    });
    return result;
}

TEST_F(OBSClientRequests, RepliesAreHandedBackAndRefusalsLogged) {
    server.handlers["GetInputMute"] = [](const Json& data) -> std::optional<Json> {
        return Json{{"inputMuted", data.at("inputName") == "Mic"}};
    };
    server.handlers["ToggleStream"] = [](const Json&) { return Json::object(); };
    connect();
    logs.clear();

    std::optional<Json> reply;
    client.request("GetInputMute", {{"inputName", "Mic"}},
                   [&](std::optional<Json> r) { reply = std::move(r); });
    server.pump();
    EXPECT_EQ(reply, Json({{"inputMuted", true}}));

    // A success without response data gives an empty object, not none.
    reply.reset();
    client.request("ToggleStream", Json::object(), [&](std::optional<Json> r) { reply = r; });
    server.pump();
    EXPECT_EQ(reply, Json::object());
    EXPECT_FALSE(server.requests.back().data.has_value());

    bool answered = false;
    client.request("GetSourceFilter", {{"sourceName", "Cam"}}, [&](std::optional<Json> r) {
        answered = true;
        EXPECT_FALSE(r);
    });
    server.pump();
    EXPECT_TRUE(answered);
    // A refusal without "requestType" logs "?".
    server.sendText(R"({"op":7,"d":{"requestId":"999","requestStatus":{"result":false}}})");
    EXPECT_EQ(logs.messages("obs"),
              (std::vector<std::string>{"OBS GetSourceFilter failed: No source was found.",
                                        "OBS ? failed: "}));
}

TEST_F(OBSClientRequests, IdsGoOnAcrossReconnectionsAndRequestsWithoutConnectionFailAtOnce) {
    bool answered = false;
    EXPECT_FALSE(requestNow(client, "GetStats", Json::object(), &answered));
    EXPECT_TRUE(answered);
    EXPECT_TRUE(sockets.openedURLs.empty());

    connect();  // ids 1 and 2: GetVersion, GetSceneList
    server.socket().drop();
    scheduler.advance(OBSClient::kRetryAfterLostConnection);
    server.accept();
    server.pump();
    std::vector<std::string> ids;
    for (const auto& request : server.requests) ids.push_back(request.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(OBSClientRequests, WaitingRequestsGetNoneWhenTheConnectionEnds) {
    server.unanswered = {"GetStats"};
    connect();
    int nones = 0;
    for (int i = 0; i < 2; ++i) {
        client.request("GetStats", Json::object(), [&](std::optional<Json> r) { nones += !r; });
    }
    server.pump();
    server.socket().serverCloses(1000, "");
    EXPECT_EQ(nones, 2);
    // A late reply to a request that is no longer pending changes nothing.
    scheduler.advance(OBSClient::kRetryAfterLostConnection);
    server.accept();
    server.pump();
    server.sendText(R"({"op":7,"d":{"requestId":"3","requestStatus":{"result":true}}})");
    EXPECT_EQ(nones, 2);
}

TEST_F(OBSClientRequests, RequestDataThatCannotBeSentFailsWithoutSending) {
    connect();
    const std::size_t sent = server.socket().sentTexts.size();
    bool answered = false;
    EXPECT_FALSE(requestNow(client, "SetInputName", {{"inputName", "\xff\xfe"}}, &answered));
    EXPECT_TRUE(answered);
    EXPECT_EQ(server.socket().sentTexts.size(), sent);
}

TEST_F(OBSClientRequests, EventsReachTheirObserversAfterTheSceneBookkeeping) {
    connect();
    std::vector<std::string> seen;
    Connection sceneObserver = client.observe("CurrentProgramSceneChanged", [&](const Json& data) {
        seen.push_back(data.value("sceneName", "-") + " current " +
                       client.programScene().get().value_or("none"));
    });
    Connection muteObserver = client.observe(
        "InputMuteStateChanged", [&](const Json& data) { seen.push_back("mute " + data.dump()); });
    Connection meterObserver =
        client.observe("InputVolumeMeters", [&](const Json&) { seen.push_back("meters"); });

    server.sendEvent("CurrentProgramSceneChanged", {{"sceneName", "Intro"}});
    server.sendEvent("CurrentProgramSceneChanged", Json::object());
    server.sendText(R"({"op":5,"d":{"eventType":"InputMuteStateChanged","eventData":7}})");
    server.sendEvent("InputVolumeMeters", {{"inputs", Json::array()}});
    muteObserver.disconnect();
    server.sendEvent("InputMuteStateChanged", {{"inputName", "Mic"}});
    server.sendText(R"({"op":5,"d":{"eventData":{}}})");
    EXPECT_EQ(seen, (std::vector<std::string>{"Intro current Intro", "- current none", "mute {}"}));
}

TEST_F(OBSClientRequests, SceneEventsReloadTheListSortedByIndexFromTheTop) {
    connect();
    server.handlers["GetSceneList"] = [](const Json&) -> std::optional<Json> {
        return Json::parse(R"({"currentProgramSceneName": "B", "scenes": [
            {"sceneName": "A", "sceneIndex": 0}, {"sceneName": "B", "sceneIndex": 2},
            {"sceneName": "N1"}, {"sceneIndex": 5}, {"sceneName": "C", "sceneIndex": 1},
            {"sceneName": "N2", "sceneIndex": "x"}]})");
    };
    for (const char* type :
         {"SceneListChanged", "SceneNameChanged", "SceneCreated", "SceneRemoved"}) {
        const std::size_t before = server.requests.size();
        server.sendEvent(type, Json::object());
        server.pump();
        ASSERT_EQ(server.requests.size(), before + 1) << type;
        EXPECT_EQ(server.requests.back().type, "GetSceneList") << type;
    }
    EXPECT_EQ(client.sceneList().get(), (std::vector<std::string>{"B", "C", "A", "N1", "N2"}));
    EXPECT_EQ(client.programScene().get(), "B");

    // A refused load keeps what was known; a disconnection too.
    server.handlers.erase("GetSceneList");
    server.sendEvent("SceneCreated", Json::object());
    server.pump();
    server.socket().drop();
    EXPECT_EQ(client.sceneList().get().size(), 5u);
    EXPECT_EQ(client.programScene().get(), "B");
}

TEST_F(OBSClientRequests, ScenesAsTheEngineSeesThem) {
    EXPECT_FALSE(client.isConnected());
    connect();
    EXPECT_EQ(client.scenes(), (std::vector<std::string>{"Intro", "Live"}));
    client.setCurrentProgramScene("Intro");
    server.pump();
    EXPECT_EQ(server.lastData("SetCurrentProgramScene"), Json({{"sceneName", "Intro"}}));
    server.socket().drop();
    EXPECT_TRUE(client.scenes().empty());
}

TEST_F(OBSClientRequests, MeterLevelsFromPeakMultipliers) {
    connect();
    std::vector<std::pair<double, double>> mic;
    Connection meter =
        client.subscribeMeter("Mic", [&](double l, double r) { mic.emplace_back(l, r); });
    struct Case {
        const char* name;
        Json channels;
        double left, right;
    };
    const Case cases[] = {
        {"stereo 0 dB and -20 dB", Json::parse("[[0.5, 1.0, 1.0], [0.05, 0.1, 0.1]]"), 1.0,
         2.0 / 3},
        {"mono reports its level twice", Json::parse("[[0.1, 0.001, 0.2]]"), 0, 0},
        {"above 0 dB is limited", Json::parse("[[1, 3.5], [0, 0]]"), 1, 0},
        {"-30 dB is half way", Json::parse("[[0, 0.0316227766], [0, 0.0316227766]]"), 0.5, 0.5},
        {"no channels", Json::array(), 0, 0},
        {"a channel with one number counts as 0", Json::parse("[[0.9], [0.5, 1.0]]"), 0, 1},
        {"not numbers", Json::parse(R"([["x", 1.0]])"), 0, 0},
    };
    for (const auto& c : cases) {
        mic.clear();
        server.sendEvent(
            "InputVolumeMeters",
            {{"inputs", Json::array({{{"inputName", "Other"}, {"inputLevelsMul", c.channels}},
                                     {{"inputName", "Mic"}, {"inputLevelsMul", c.channels}},
                                     {{"inputLevelsMul", c.channels}}})}});
        ASSERT_EQ(mic.size(), 1u) << c.name;
        EXPECT_NEAR(mic[0].first, c.left, 1e-6) << c.name;
        EXPECT_NEAR(mic[0].second, c.right, 1e-6) << c.name;
    }
    meter.disconnect();
    mic.clear();
    server.sendEvent("InputVolumeMeters",
                     {{"inputs", {{{"inputName", "Mic"}, {"inputLevelsMul", {{0, 1}}}}}}});
    EXPECT_TRUE(mic.empty());
}

TEST_F(OBSClientRequests, MeterSubscriptionsReidentifyOnlyWhenTheNeedStartsOrEnds) {
    Connection early = client.subscribeMeter("Mic", [](double, double) {});
    connect();
    EXPECT_EQ(server.identifies.at(0)["eventSubscriptions"], 67583);
    early.disconnect();
    Connection a = client.subscribeMeter("Mic", [](double, double) {});
    Connection b = client.subscribeMeter("Desktop", [](double, double) {});
    a.disconnect();
    b.disconnect();
    server.pump();
    EXPECT_EQ(server.reidentifies, (std::vector<std::int64_t>{2047, 67583, 2047}));
    // OBS's Identified answers to them don't set the connection up again.
    EXPECT_EQ(server.requestTypes(), (std::vector<std::string>{"GetVersion", "GetSceneList"}));
    EXPECT_EQ(logs.messages("obs"), std::vector<std::string>{"OBS connected (30.1.2)"});
}

TEST(OBSFaderLaw, DecibelsAndPositionsAreInverse) {
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(OBSClient::decibels(1), 0);
    EXPECT_EQ(OBSClient::decibels(1.5), 0);
    EXPECT_EQ(OBSClient::decibels(0), -infinity);
    EXPECT_NEAR(OBSClient::decibels(0.25), -44.23, 0.01);
    EXPECT_NEAR(OBSClient::decibels(0.5), -18.74, 0.01);
    EXPECT_NEAR(OBSClient::decibels(0.75), -6.18, 0.01);
    EXPECT_NEAR(OBSClient::decibels(1e-9), -96, 1e-6);

    EXPECT_EQ(OBSClient::faderPosition(0), 1);
    EXPECT_EQ(OBSClient::faderPosition(3), 1);
    EXPECT_EQ(OBSClient::faderPosition(-96), 0);
    EXPECT_EQ(OBSClient::faderPosition(-infinity), 0);
    EXPECT_EQ(OBSClient::faderPosition(std::nan("")), 0);
    EXPECT_NEAR(OBSClient::faderPosition(-6), 0.755, 0.001);
    EXPECT_NEAR(OBSClient::faderPosition(-20), 0.482, 0.001);
    EXPECT_NEAR(OBSClient::faderPosition(-60), 0.154, 0.001);
    for (double p = 0.01; p < 1; p += 0.01) {
        EXPECT_NEAR(OBSClient::faderPosition(OBSClient::decibels(p)), p, 1e-12) << p;
    }
}

}  // namespace
}  // namespace veldrin::test::obs_client_request_tests
