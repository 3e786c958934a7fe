#include "VeldrinCore/Targets/OBS/OBSTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "OBSClientFixture.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin::test::obs_target_tests {
namespace {

// An OBS target on a client served by the fake obs-websocket server; what the target reports
// is kept in order.
class OBSTargetTest : public OBSClientFixture {
  protected:
    OBSTargetTest() {
        server.handlers["GetInputVolume"] = [this](const Json& data) -> std::optional<Json> {
            if (data.at("inputName") != "Mic") return std::nullopt;
            return Json{{"inputVolumeDb", micDecibels}, {"inputVolumeMul", 0.1}};
        };
        for (const char* type :
             {"SetInputVolume", "ToggleInputMute", "ToggleStream", "ToggleRecord",
              "ToggleVirtualCam", "ToggleReplayBuffer", "SaveReplayBuffer", "SetStudioModeEnabled",
              "SetCurrentProgramScene", "SetSceneItemEnabled", "SetSourceFilterEnabled"}) {
            server.handlers[type] = [](const Json&) { return Json::object(); };
        }
    }

    std::shared_ptr<OBSTarget> make(OBSTurn turn, OBSPush push, std::string input = "Mic",
                                    std::string scene = "Live", std::string item = "Cam") {
        EncoderMapping mapping;
        mapping.kind = TargetKind::obs;
        mapping.obsTurn = turn;
        mapping.obsPush = push;
        mapping.obsInput = std::move(input);
        mapping.obsScene = std::move(scene);
        mapping.obsItem = std::move(item);
        auto target = std::make_shared<OBSTarget>(mapping, client, scheduler);
        target->onExternalChange = [this](double p) { positions.push_back(p); };
        target->onIndicatorChange = [this](bool on) { indicators.push_back(on); };
        target->onStatusChange = [this](std::optional<TargetStatus> s) { statuses.push_back(s); };
        target->onValueText = [this](std::optional<std::string> t) {
            texts.push_back(t.value_or(""));
        };
        return target;
    }
    // Starts the target and lets OBS accept the connection it opens.
    std::shared_ptr<OBSTarget> started(OBSTurn turn, OBSPush push, std::string input = "Mic",
                                       std::string scene = "Live", std::string item = "Cam") {
        auto target = make(turn, push, std::move(input), std::move(scene), std::move(item));
        target->start();
        server.accept();
        server.pump();
        return target;
    }
    // The requests the target made, leaving out the client's own.
    std::vector<std::string> targetRequests() const {
        std::vector<std::string> types;
        for (const auto& type : server.requestTypes()) {
            if (type != "GetVersion" && type != "GetSceneList") types.push_back(type);
        }
        return types;
    }
    std::optional<TargetStatus> lastStatus() const {
        return statuses.empty() ? std::nullopt : statuses.back();
    }

    double micDecibels = -18.7386;
    std::vector<double> positions;
    std::vector<bool> indicators;
    std::vector<std::optional<TargetStatus>> statuses;
    std::vector<std::string> texts;
};

TEST_F(OBSTargetTest, TurnsSendTheVolumeAndShowItsText) {
    auto target = started(OBSTurn::volume, OBSPush::none);
    struct Case {
        double position;
        const char* member;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1.0, "inputVolumeDb", 0, "0.0 dB"},
        {0.9999, "inputVolumeDb", -0.0017, "\u22120.0 dB"},
        {0.5, "inputVolumeDb", -18.7386, "\u221218.7 dB"},
        {0.0, "inputVolumeMul", 0, "\u2212\u221E dB"},
    };
    for (const auto& c : cases) {
        texts.clear();
        target->encoderChanged(c.position);
        server.pump();
        const Json data = *server.lastData("SetInputVolume");
        EXPECT_EQ(data.at("inputName"), "Mic") << c.position;
        ASSERT_TRUE(data.contains(c.member)) << c.position;
        EXPECT_NEAR(data[c.member].get<double>(), c.value, 1e-3) << c.position;
        EXPECT_EQ(texts, std::vector<std::string>{c.text}) << c.position;
    }
    // Silence goes as the integer multiplier 0.
    EXPECT_TRUE(server.lastData("SetInputVolume")->at("inputVolumeMul").is_number_integer());
}

TEST(OBSTargetVolumeText, SilenceAndTheMinusSign) {
    EXPECT_EQ(OBSTarget::volumeText(-96), "\u2212\u221E dB");
    EXPECT_EQ(OBSTarget::volumeText(-95.96), "\u221296.0 dB");
    EXPECT_EQ(OBSTarget::volumeText(std::nan("")), "\u2212\u221E dB");
    EXPECT_EQ(OBSTarget::volumeText(4.25), "4.2 dB");
}

TEST_F(OBSTargetTest, VolumeIsReadAtConnectionAndFollowedOutsideTheEchoWindow) {
    struct Case {
        const char* name;
        Json decibels;
        double position;
        const char* text;
    };
    const Case cases[] = {
        {"middle", -18.7386, 0.5, "\u221218.7 dB"},
        {"floor", -96, 0, "\u2212\u221E dB"},
        {"not a number", nullptr, 0, "\u2212\u221E dB"},
        {"above 0 dB", 2, 1, "2.0 dB"},
    };
    auto target = started(OBSTurn::volume, OBSPush::none);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_NEAR(positions[0], 0.5, 1e-4);
    EXPECT_EQ(texts, std::vector<std::string>{"\u221218.7 dB"});
    for (const auto& c : cases) {
        positions.clear();
        texts.clear();
        scheduler.advance(1);
        server.sendEvent("InputVolumeChanged",
                         {{"inputName", "Mic"}, {"inputVolumeDb", c.decibels}});
        ASSERT_EQ(positions.size(), 1u) << c.name;
        EXPECT_NEAR(positions[0], c.position, 1e-4) << c.name;
        EXPECT_EQ(texts, std::vector<std::string>{c.text}) << c.name;
    }

    positions.clear();
    target->encoderChanged(0.7);
    scheduler.advance(0.2);
    server.sendEvent("InputVolumeChanged", {{"inputName", "Mic"}, {"inputVolumeDb", -3}});
    server.sendEvent("InputVolumeChanged", {{"inputName", "Aux"}, {"inputVolumeDb", -3}});
    EXPECT_TRUE(positions.empty());
    scheduler.advance(0.15);
    server.sendEvent("InputVolumeChanged", {{"inputName", "Mic"}, {"inputVolumeDb", -3}});
    EXPECT_EQ(positions.size(), 1u);
}

TEST_F(OBSTargetTest, NamesLeftEmptySendReadAndReportNothing) {
    auto volume = started(OBSTurn::volume, OBSPush::mute, "", "", "");
    auto filter = make(OBSTurn::none, OBSPush::filter, "", "", "");
    filter->start();
    auto visible = make(OBSTurn::none, OBSPush::sourceVisible, "Mic", "", "");
    visible->start();
    statuses.clear();
    for (auto target : {volume, filter, visible}) {
        target->encoderChanged(0.5);
        target->pushChanged(true);
        target->pushChanged(false);
    }
    server.sendEvent("InputMuteStateChanged", {{"inputName", ""}, {"inputMuted", true}});
    server.pump();
    EXPECT_TRUE(targetRequests().empty());
    EXPECT_TRUE(statuses.empty());
    EXPECT_TRUE(texts.empty());
}

TEST_F(OBSTargetTest, IndicatorFollowsReadsAndEventsOfEachPressKind) {
    struct Case {
        OBSPush push;
        const char* read;
        Json reply;
        const char* event;
        Json offEvent;
    };
    const Case cases[] = {
        {OBSPush::mute,
         "GetInputMute",
         {{"inputMuted", true}},
         "InputMuteStateChanged",
         {{"inputName", "Mic"}, {"inputMuted", false}}},
        {OBSPush::stream,
         "GetStreamStatus",
         {{"outputActive", true}},
         "StreamStateChanged",
         {{"outputActive", false}, {"outputState", "OBS_WEBSOCKET_OUTPUT_STOPPED"}}},
        {OBSPush::record,
         "GetRecordStatus",
         {{"outputActive", true}},
         "RecordStateChanged",
         {{"outputActive", false}}},
        {OBSPush::virtualCam,
         "GetVirtualCamStatus",
         {{"outputActive", true}},
         "VirtualcamStateChanged",
         {{"outputActive", false}}},
        {OBSPush::replayBuffer,
         "GetReplayBufferStatus",
         {{"outputActive", true}},
         "ReplayBufferStateChanged",
         {{"outputActive", false}}},
        {OBSPush::saveReplay,
         "GetReplayBufferStatus",
         {{"outputActive", true}},
         "ReplayBufferStateChanged",
         {{"outputActive", "no"}}},
        {OBSPush::studioMode,
         "GetStudioModeEnabled",
         {{"studioModeEnabled", true}},
         "StudioModeStateChanged",
         {{"studioModeEnabled", false}}},
        {OBSPush::scene,
         "GetCurrentProgramScene",
         {{"currentProgramSceneName", "Live"}},
         "CurrentProgramSceneChanged",
         Json::object()},
        {OBSPush::filter,
         "GetSourceFilter",
         {{"filterEnabled", true}},
         "SourceFilterEnableStateChanged",
         {{"sourceName", "Mic"}, {"filterName", "Cam"}, {"filterEnabled", false}}},
    };
    for (const auto& c : cases) {
        const std::string name(rawValue(c.push));
        const Json reply = c.reply;
        server.handlers[c.read] = [reply](const Json&) -> std::optional<Json> { return reply; };
        indicators.clear();
        server.requests.clear();
        auto target = started(OBSTurn::none, c.push);
        EXPECT_EQ(targetRequests(), std::vector<std::string>{c.read}) << name;
        EXPECT_EQ(indicators, std::vector<bool>{true}) << name;
        server.sendEvent(c.event, c.offEvent);
        server.sendEvent(c.event, c.offEvent);  // no change: not reported again
        EXPECT_EQ(indicators, (std::vector<bool>{true, false})) << name;
        target->stop();
    }
}

TEST_F(OBSTargetTest, EventsForOtherThingsAreIgnored) {
    server.handlers["GetInputMute"] = [](const Json&) { return Json{{"inputMuted", false}}; };
    auto target = started(OBSTurn::none, OBSPush::mute);
    ASSERT_EQ(indicators, std::vector<bool>{false});
    server.sendEvent("InputMuteStateChanged", {{"inputName", "Aux"}, {"inputMuted", true}});
    server.sendEvent("InputMuteStateChanged", {{"inputMuted", true}});
    server.sendEvent("InputMuteStateChanged", {{"inputName", 3}, {"inputMuted", true}});
    server.sendEvent("StreamStateChanged", {{"outputActive", true}});
    EXPECT_EQ(indicators, std::vector<bool>{false});
}

TEST_F(OBSTargetTest, PressesSendTheirRequestAndNeverLightTheIndicatorThemselves) {
    struct Case {
        OBSPush push;
        const char* request;
        Json data;  // with OBS's state unknown
    };
    const Case cases[] = {
        {OBSPush::mute, "ToggleInputMute", {{"inputName", "Mic"}}},
        {OBSPush::stream, "ToggleStream", Json::object()},
        {OBSPush::record, "ToggleRecord", Json::object()},
        {OBSPush::virtualCam, "ToggleVirtualCam", Json::object()},
        {OBSPush::replayBuffer, "ToggleReplayBuffer", Json::object()},
        {OBSPush::saveReplay, "SaveReplayBuffer", Json::object()},
        {OBSPush::studioMode, "SetStudioModeEnabled", {{"studioModeEnabled", true}}},
        {OBSPush::scene, "SetCurrentProgramScene", {{"sceneName", "Live"}}},
        {OBSPush::filter,
         "SetSourceFilterEnabled",
         {{"sourceName", "Mic"}, {"filterName", "Cam"}, {"filterEnabled", false}}},
    };
    // OBS doesn't answer the reads, so the state stays unknown.
    server.unanswered = {"GetInputMute",           "GetStreamStatus",       "GetRecordStatus",
                         "GetVirtualCamStatus",    "GetReplayBufferStatus", "GetStudioModeEnabled",
                         "GetCurrentProgramScene", "GetSourceFilter"};
    for (const auto& c : cases) {
        const std::string name(rawValue(c.push));
        auto target = started(OBSTurn::none, c.push);
        target->pushChanged(true);
        target->pushChanged(false);
        server.pump();
        EXPECT_EQ(server.requests.back().type, c.request) << name;
        EXPECT_EQ(server.lastData(c.request), c.data) << name;
        EXPECT_TRUE(indicators.empty()) << name;
        target->stop();
        scheduler.runDue();
    }
}

TEST_F(OBSTargetTest, SetRequestsAskForTheOppositeOfTheKnownState) {
    struct Case {
        OBSPush push;
        const char* event;
        Json onEvent;
        const char* request;
        const char* member;
    };
    const Case cases[] = {
        {OBSPush::studioMode,
         "StudioModeStateChanged",
         {{"studioModeEnabled", true}},
         "SetStudioModeEnabled",
         "studioModeEnabled"},
        {OBSPush::filter,
         "SourceFilterEnableStateChanged",
         {{"sourceName", "Mic"}, {"filterName", "Cam"}, {"filterEnabled", true}},
         "SetSourceFilterEnabled",
         "filterEnabled"},
    };
    server.handlers["GetStudioModeEnabled"] = [](const Json&) {
        return Json{{"studioModeEnabled", false}};
    };
    server.handlers["GetSourceFilter"] = [](const Json&) { return Json{{"filterEnabled", false}}; };
    for (const auto& c : cases) {
        const std::string name(rawValue(c.push));
        auto target = started(OBSTurn::none, c.push);
        target->pushChanged(true);
        server.pump();
        EXPECT_EQ(server.lastData(c.request)->at(c.member), true) << name;
        server.sendEvent(c.event, c.onEvent);
        target->pushChanged(true);
        server.pump();
        EXPECT_EQ(server.lastData(c.request)->at(c.member), false) << name;
        target->stop();
        scheduler.runDue();
    }
}

TEST_F(OBSTargetTest, SourceVisibilityNeedsTheItemFoundInItsScene) {
    bool itemExists = false;
    server.handlers["GetSceneItemId"] = [&](const Json& data) -> std::optional<Json> {
        EXPECT_EQ(data, Json({{"sceneName", "Live"}, {"sourceName", "Cam"}}));
        if (!itemExists) return std::nullopt;
        return Json{{"sceneItemId", 7}};
    };
    server.handlers["GetSceneItemEnabled"] = [](const Json& data) -> std::optional<Json> {
        EXPECT_EQ(data, Json({{"sceneName", "Live"}, {"sceneItemId", 7}}));
        return Json{{"sceneItemEnabled", true}};
    };
    auto target = started(OBSTurn::none, OBSPush::sourceVisible);
    EXPECT_EQ(lastStatus(),
              TargetStatus::error("\u201CCam\u201D isn't in the scene \u201CLive\u201D"));
    target->pushChanged(true);
    server.pump();
    EXPECT_EQ(targetRequests(), std::vector<std::string>{"GetSceneItemId"});

    // Renumbering the items of any scene reads the state again.
    itemExists = true;
    server.sendEvent("SceneItemListReindexed", {{"sceneName", "Other"}});
    server.pump();
    EXPECT_EQ(indicators, std::vector<bool>{true});
    target->pushChanged(true);
    server.pump();
    EXPECT_EQ(server.lastData("SetSceneItemEnabled"),
              Json({{"sceneName", "Live"}, {"sceneItemId", 7}, {"sceneItemEnabled", false}}));

    server.sendEvent("SceneItemEnableStateChanged",
                     {{"sceneName", "Live"}, {"sceneItemId", 8}, {"sceneItemEnabled", false}});
    server.sendEvent("SceneItemEnableStateChanged",
                     {{"sceneName", "Other"}, {"sceneItemId", 7}, {"sceneItemEnabled", false}});
    EXPECT_EQ(indicators, std::vector<bool>{true});
    server.sendEvent("SceneItemEnableStateChanged",
                     {{"sceneName", "Live"}, {"sceneItemId", 7}, {"sceneItemEnabled", false}});
    EXPECT_EQ(indicators, (std::vector<bool>{true, false}));

    // Once found the id stays, even when a later lookup fails.
    itemExists = false;
    server.sendEvent("SceneItemListReindexed", {{"sceneName", "Live"}});
    server.pump();
    target->pushChanged(true);
    server.pump();
    EXPECT_EQ(server.requests.back().type, "SetSceneItemEnabled");
    EXPECT_EQ(server.lastData("SetSceneItemEnabled")->at("sceneItemEnabled"), true);
}

TEST_F(OBSTargetTest, NamesOBSDoesNotKnowAreReportedOncePerRead) {
    server.handlers.erase("GetSourceFilter");
    auto volume = started(OBSTurn::volume, OBSPush::filter, "Aux", "", "Gate");
    EXPECT_EQ(statuses,
              (std::vector<std::optional<TargetStatus>>{
                  TargetStatus::info("Connecting to OBS\u2026"), std::nullopt,
                  TargetStatus::error("OBS has no input named \u201CAux\u201D"),
                  TargetStatus::error("\u201CAux\u201D has no filter named \u201CGate\u201D")}));
    EXPECT_TRUE(positions.empty());
}

TEST_F(OBSTargetTest, RecallPressesUnlessTheKnownStateMatches) {
    struct Case {
        const char* name;
        OBSPush push;
        std::optional<bool> known;  // OBS's state as the read reports it; none: no answer
        std::optional<bool> recalled;
        bool presses;
    };
    const Case cases[] = {
        {"differs from the known state", OBSPush::stream, false, true, true},
        {"equals the known state", OBSPush::stream, true, true, false},
        {"no state recalled", OBSPush::stream, false, std::nullopt, false},
        // With OBS's state unknown every kind toggles once, whatever the scene recorded.
        {"unknown state toggles the stream", OBSPush::stream, std::nullopt, false, true},
        {"unknown state toggles studio mode", OBSPush::studioMode, std::nullopt, false, true},
        {"unknown state never saves the replay", OBSPush::saveReplay, std::nullopt, true, false},
        {"never saves the replay", OBSPush::saveReplay, false, true, false},
        {"scene recorded on switches to it", OBSPush::scene, false, true, true},
        {"scene recorded on, state unknown", OBSPush::scene, std::nullopt, true, true},
        {"scene already the program scene", OBSPush::scene, true, true, false},
        {"scene recorded off never leaves it", OBSPush::scene, true, false, false},
    };
    const std::set<std::string> ownRequests{"GetVersion", "GetSceneList"};
    for (const auto& c : cases) {
        const auto known = c.known;
        server.unanswered.clear();
        for (const char* read : {"GetStreamStatus", "GetStudioModeEnabled", "GetReplayBufferStatus",
                                 "GetCurrentProgramScene"}) {
            if (!known) server.unanswered.insert(read);
            server.handlers[read] = [known](const Json&) {
                return Json{{"outputActive", *known},
                            {"studioModeEnabled", *known},
                            {"currentProgramSceneName", *known ? "Live" : "Intro"}};
            };
        }
        auto target = started(OBSTurn::none, c.push);
        const std::size_t before = server.requests.size();
        target->recall(std::nullopt, c.recalled);
        server.pump();
        EXPECT_EQ(server.requests.size() > before, c.presses) << c.name;
        target->stop();
        scheduler.runDue();
    }
}

TEST_F(OBSTargetTest, RecalledValueIsAppliedAsATurn) {
    auto target = started(OBSTurn::volume, OBSPush::none);
    target->recall(1.0, std::nullopt);
    server.pump();
    EXPECT_EQ(server.lastData("SetInputVolume"),
              Json({{"inputName", "Mic"}, {"inputVolumeDb", 0.0}}));
}

TEST_F(OBSTargetTest, StatusFollowsTheConnection) {
    auto target = make(OBSTurn::none, OBSPush::none);
    target->start();
    EXPECT_EQ(lastStatus(), TargetStatus::info("Connecting to OBS\u2026"));
    sockets.last->drop();
    EXPECT_EQ(lastStatus(), TargetStatus::error("OBS isn't installed"));
    workspace.names[OBSClient::kApplicationIdentifier] = "OBS Studio";
    target->pushChanged(true);  // a press while not connected shows the status again
    EXPECT_EQ(lastStatus(), TargetStatus::error("OBS isn't running"));

    writeOwnSettings(false, 4455, "");
    scheduler.advance(OBSClient::kRetryAfterFailedAttempt);
    EXPECT_EQ(lastStatus(),
              TargetStatus::error(
                  "Turn on OBS's WebSocket server (Tools \u203A WebSocket Server Settings)"));

    server.password = "right";
    client.setSettings({"", 4455, "wrong"});
    server.accept();
    server.pump();
    EXPECT_EQ(lastStatus(),
              TargetStatus::error("OBS refused the password (see Settings \u203A OBS)"));

    client.setSettings({"bad host", 4455, ""});
    EXPECT_EQ(lastStatus(), TargetStatus::error("Can't reach OBS: Bad address"));

    client.setSettings({"", 4455, "right"});
    server.accept();
    server.pump();
    EXPECT_EQ(lastStatus(), std::nullopt);
}

TEST_F(OBSTargetTest, StopAndStartRegisterOnceAndKeepTheKnownState) {
    server.handlers["GetInputMute"] = [](const Json&) { return Json{{"inputMuted", true}}; };
    auto target = started(OBSTurn::volume, OBSPush::mute);
    EXPECT_EQ(client.users(), 1);
    target->stop();
    EXPECT_EQ(client.users(), 0);
    server.sendEvent("InputMuteStateChanged", {{"inputName", "Mic"}, {"inputMuted", false}});
    target->start();
    server.accept();
    server.pump();
    positions.clear();
    scheduler.advance(1);
    server.sendEvent("InputVolumeChanged", {{"inputName", "Mic"}, {"inputVolumeDb", 0}});
    EXPECT_EQ(positions, std::vector<double>{1.0});  // one handler, not two
    // Known on before the stop and read on again: no new report.
    EXPECT_EQ(indicators, std::vector<bool>{true});
}

TEST_F(OBSTargetTest, ATargetGoneFromTheEngineHearsNothing) {
    auto target = started(OBSTurn::volume, OBSPush::mute);
    target->stop();
    target.reset();
    connect();
    server.sendEvent("InputVolumeChanged", {{"inputName", "Mic"}, {"inputVolumeDb", 0}});
    server.sendEvent("InputMuteStateChanged", {{"inputName", "Mic"}, {"inputMuted", true}});
    EXPECT_TRUE(indicators.empty());
}

}  // namespace
}  // namespace veldrin::test::obs_target_tests
