#include "VeldrinCore/Web/WebServer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Support/FakeFileSystem.h"
#include "Support/FakeMeterSources.h"
#include "Support/FakeMidiSystem.h"
#include "Support/FakeWebListener.h"
#include "Support/InMemorySecretStore.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/RecordingDriver.h"
#include "Support/RecordingTargetFactory.h"
#include "Support/SequentialRandomSource.h"
#include "Support/WebControllersRig.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Drivers/WebController/WebControllerDriver.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Web/WebEngineView.h"

namespace veldrin::test::web_server_tests {
namespace {

// A Twister on a recording driver (the main controller) and the real web controller, a web
// server over a fake listener, in virtual time.
struct WebServerFixture : WebControllersRig<ManualScheduler> {
    FakeWebListener listener;
    std::string hostName = "studio";
    std::unique_ptr<WebServer> server;
    std::vector<std::pair<std::string, std::int64_t>> edits;
    std::string iconPNG = "\x89PNG\r\n\x1a\n the app's icon";
    int iconsMade = 0;

    explicit WebServerFixture(bool enabled = true, bool network = false) {
        if (enabled) defaults.setBool(WebServer::kEnabledKey, true);
        if (network) defaults.setBool(WebServer::kNetworkKey, true);
        makeControllers();
        scheduler.runDue();
        WebServer::Services services{
            defaults, secrets, scheduler, scheduler, random, listener, [this] { return hostName; }};
        services.iconPNG = [this] {
            ++iconsMade;
            return iconPNG;
        };
        server = std::make_unique<WebServer>(*devices, services);
        server->onEditOnMac = [this](ControlEngine& engine, std::int64_t slot) {
            edits.emplace_back(engine.layout().shortName, slot);
        };
    }

    void assign(ControlEngine& e, int id, TargetKind kind, const std::string& name = "") {
        e.modifyConfig([&](AppConfig& config) {
            EncoderMapping mapping = config.mapping(id);
            mapping.kind = kind;
            mapping.name = name;
            config.setMapping(mapping);
        });
        // Targets are rebuilt a moment after a change.
        scheduler.advance(1);
    }

    WebRequest request(const std::string& path, std::map<std::string, std::string> query = {},
                       bool withToken = true) {
        WebRequest request;
        request.path = path;
        request.query = std::move(query);
        if (withToken) request.query["token"] = server->token();
        request.headers["host"] = "localhost:9033";
        return request;
    }
    FakeWebListener::Answer get(const std::string& path,
                                std::map<std::string, std::string> query = {}) {
        return listener.get(request(path, std::move(query)));
    }
};

// The JSON of each "update" event in a stream's bytes.
std::vector<nlohmann::json> updates(const std::string& stream) {
    std::vector<nlohmann::json> found;
    std::size_t at = 0;
    while ((at = stream.find("event: update\ndata: ", at)) != std::string::npos) {
        at += 20;
        const std::size_t end = stream.find('\n', at);
        found.push_back(nlohmann::json::parse(stream.substr(at, end - at)));
    }
    return found;
}

// A page's update laid over the state it holds, as the pages do: a whole state replaces it, a
// control's changed fields go over that control.
void apply(nlohmann::json& state, const nlohmann::json& update) {
    if (update.contains("state")) state = update["state"];
    if (!update.contains("changes")) return;
    for (const auto& [key, value] : update["changes"].items()) {
        if (key != "controls") {
            state[key] = value;
            continue;
        }
        for (const auto& change : value) {
            for (auto& control : state["controls"]) {
                if (control["slot"] == change["slot"]) control.update(change);
            }
        }
    }
}

// The state a page holds after every update of the stream.
nlohmann::json lastState(const std::string& stream) {
    nlohmann::json state;
    for (const auto& update : updates(stream)) apply(state, update);
    return state;
}

TEST(WebServer, ServesEachPageWithThisRunsTokenAndNoReferrer) {
    WebServerFixture f;
    ASSERT_TRUE(f.listener.isListening());
    EXPECT_EQ(f.listener.port, 9033);
    EXPECT_FALSE(f.listener.allInterfaces);
    for (const char* path : {"/", "/panel", "/controller", "/overlay", "/meters"}) {
        const auto answer = f.listener.get(f.request(path, {}, false));
        EXPECT_EQ(answer.response.status, 200) << path;
        EXPECT_EQ(answer.response.contentType, "text/html; charset=utf-8") << path;
        EXPECT_NE(answer.response.body.find(f.server->token()), std::string::npos) << path;
        EXPECT_EQ(answer.response.header("Referrer-Policy"), "no-referrer") << path;
        EXPECT_NE(answer.response.header("Content-Security-Policy"), "") << path;
    }
    const auto script = f.listener.get(f.request("/veldrin.js", {}, false));
    EXPECT_EQ(script.response.status, 200);
    EXPECT_EQ(script.response.contentType, "text/javascript; charset=utf-8");
    EXPECT_EQ(f.listener.get(f.request("/missing", {}, false)).response.status, 404);
    EXPECT_EQ(f.listener.get(f.request("/../etc/passwd", {}, false)).response.status, 404);
    WebRequest post = f.request("/act", {{"cmd", "edit"}, {"engine", "Twister"}, {"slot", "1"}});
    post.method = "POST";
    EXPECT_EQ(f.listener.get(post).response.status, 405);
    EXPECT_TRUE(f.edits.empty());
}

TEST(WebServer, TheAppsIconIsServedAsTheFaviconToWhoeverMayLoadThePages) {
    WebServerFixture f(true, true);
    const auto local = f.listener.get(f.request("/favicon.ico", {}, false));
    EXPECT_EQ(local.response.status, 200);
    EXPECT_EQ(local.response.contentType, "image/png");
    EXPECT_EQ(local.response.body, f.iconPNG);
    EXPECT_EQ(local.response.header("Cache-Control"), "max-age=86400");
    EXPECT_EQ(std::count_if(local.response.headers.begin(), local.response.headers.end(),
                            [](const auto& header) { return header.first == "Cache-Control"; }),
              1);

    // Another device needs no code for it, as for the pages' scripts; a foreign name is refused.
    WebRequest device = f.request("/favicon.ico", {}, false);
    device.peerAddress = "192.168.1.20";
    device.headers["host"] = "studio.local:9033";
    EXPECT_EQ(f.listener.get(device).response.status, 200);
    WebRequest foreign = f.request("/favicon.ico", {}, false);
    foreign.headers["host"] = "evil.example:9033";
    EXPECT_EQ(f.listener.get(foreign).response.status, 403);
    EXPECT_EQ(f.iconsMade, 1);
}

TEST(WebServer, CommandsNeedThePageTokenAndThisServersHost) {
    WebServerFixture f;
    const std::map<std::string, std::string> edit{
        {"cmd", "edit"}, {"engine", "Twister"}, {"slot", "3"}};
    auto noToken = f.request("/act", edit, false);
    EXPECT_EQ(f.listener.get(noToken).response.status, 403);
    auto wrongToken = f.request("/act", edit, false);
    wrongToken.query["token"] = std::string(f.server->token().size(), '0');
    EXPECT_EQ(f.listener.get(wrongToken).response.status, 403);
    auto foreignHost = f.request("/act", edit);
    foreignHost.headers["host"] = "evil.example:9033";
    EXPECT_EQ(f.listener.get(foreignHost).response.status, 403);
    auto crossSite = f.request("/act", edit);
    crossSite.headers["origin"] = "http://evil.example";
    EXPECT_EQ(f.listener.get(crossSite).response.status, 403);
    auto events = f.request("/events", {{"page", "panel"}}, false);
    EXPECT_EQ(f.listener.get(events).response.status, 403);
    EXPECT_EQ(f.server->streamCount(), 0u);
    EXPECT_TRUE(f.edits.empty());

    EXPECT_EQ(f.get("/act", edit).response.status, 204);
    ASSERT_EQ(f.edits.size(), 1u);
    EXPECT_EQ(f.edits[0], (std::pair<std::string, std::int64_t>{"Twister", 3}));
}

TEST(WebServer, EditTakesOnlyAWholeLayerIdOfAnExistingController) {
    WebServerFixture f;
    struct Case {
        const char* engine;
        const char* slot;
        int status;
    };
    const Case cases[] = {
        {"Twister", "0", 204},           {"Twister", "511", 204}, {"Web Controller", "300", 204},
        {"Twister", "512", 400},         {"Twister", "-1", 400},  {"Twister", "1.5", 400},
        {"Twister", "1e2", 400},         {"Twister", "", 400},    {"Twister", " 1", 400},
        {"Twister", "99999999999", 400}, {"Nobody", "1", 400},    {"", "1", 400},
    };
    for (const Case& c : cases) {
        f.edits.clear();
        const auto answer =
            f.get("/act", {{"cmd", "edit"}, {"engine", c.engine}, {"slot", c.slot}});
        EXPECT_EQ(answer.response.status, c.status) << c.engine << " " << c.slot;
        EXPECT_EQ(f.edits.size(), c.status == 204 ? 1u : 0u) << c.engine << " " << c.slot;
    }
    EXPECT_EQ(f.get("/act", {{"cmd", "launch"}}).response.status, 400);
}

TEST(WebServer, FaderMovesReachTheWebControllersTargetClampedAndRangeChecked) {
    WebServerFixture f;
    f.assign(f.web(), 2, TargetKind::systemVolume);
    auto target = f.targets.last(2);
    ASSERT_TRUE(target);
    target->clearCalls();
    struct Case {
        const char* slot;
        const char* value;
        int status;
        const char* call;  // what the target of slot 2 receives; empty: nothing
    };
    const Case cases[] = {
        {"2", "0.5", 204, "encoderChanged 0.5"},
        {"2", "7", 204, "encoderChanged 1"},
        {"2", "-3", 204, "encoderChanged 0"},
        {"2", "nan", 400, ""},
        {"2", "inf", 400, ""},
        {"2", "1e999", 400, ""},
        {"2", "", 400, ""},
        {"256", "0.5", 400, ""},
        {"-1", "0.5", 400, ""},
        {"2", "0.5x", 400, ""},
    };
    for (const Case& c : cases) {
        const auto answer = f.get("/act", {{"cmd", "value"}, {"slot", c.slot}, {"value", c.value}});
        EXPECT_EQ(answer.response.status, c.status) << c.slot << " " << c.value;
        const auto calls = target->takeCalls();
        if (*c.call) {
            ASSERT_EQ(calls.size(), 1u) << c.value;
            EXPECT_EQ(calls[0].rfind(c.call, 0), 0u) << calls[0];
        } else {
            EXPECT_TRUE(calls.empty()) << c.slot << " " << c.value;
        }
    }
}

TEST(WebServer, PadTouchesAndBanksGoToTheWebController) {
    WebServerFixture f;
    f.assign(f.web(), 8, TargetKind::systemVolume);
    auto pad = f.targets.last(8);
    ASSERT_TRUE(pad);
    pad->clearCalls();
    EXPECT_EQ(f.get("/act", {{"cmd", "touch"}, {"slot", "8"}, {"on", "1"}}).response.status, 204);
    EXPECT_EQ(f.get("/act", {{"cmd", "touch"}, {"slot", "8"}, {"on", "yes"}}).response.status, 400);
    const auto calls = pad->takeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "pushChanged true");

    EXPECT_EQ(f.get("/act", {{"cmd", "bank"}, {"bank", "2"}}).response.status, 204);
    EXPECT_EQ(f.web().banks().shownBank(), 2);
    EXPECT_EQ(f.get("/act", {{"cmd", "bank"}, {"bank", "4"}}).response.status, 400);
    EXPECT_EQ(f.web().banks().shownBank(), 2);
}

// The pages name a bank as the rest of the app does: the user's name, else "Bank n".
TEST(WebServer, TheMirrorAndTheMeterBridgeShowTheUsersBankNames) {
    WebServerFixture f;
    f.web().modifyConfig([](AppConfig& config) { config.bankNames = {"One", "Two", " ", ""}; });
    auto mirror = f.get("/events", {{"page", "panel"}, {"engine", "Web Controller"}});
    auto meters = f.get("/events", {{"page", "meters"}, {"engine", "Web Controller"}});
    ASSERT_TRUE(mirror.stream && meters.stream);
    for (const auto& [bank, name] : std::vector<std::pair<int, std::string>>{
             {1, "Two"}, {0, "One"}, {2, "Bank 3"}, {3, "Bank 4"}}) {
        ASSERT_EQ(f.get("/act", {{"cmd", "bank"}, {"bank", std::to_string(bank)}}).response.status,
                  204);
        f.scheduler.advance(0.05);
        EXPECT_EQ(lastState(mirror.stream->received)["bankName"], name) << bank;
        EXPECT_EQ(lastState(meters.stream->received)["bankName"], name) << bank;
    }
}

TEST(WebServer, TheControllerPageConnectsTheWebControllerWhileItIsOpen) {
    WebServerFixture f;
    EXPECT_FALSE(f.web().isConnected());
    auto first = f.get("/events", {{"page", "controller"}});
    ASSERT_TRUE(first.stream);
    ASSERT_TRUE(f.web().isConnected());
    EXPECT_EQ(f.web().connection()->connection()->input, "Web page");
    auto second = f.get("/events", {{"page", "controller"}});
    first.stream->peerLeaves();
    EXPECT_TRUE(f.web().isConnected());
    second.stream->peerLeaves();
    EXPECT_FALSE(f.web().isConnected());
    EXPECT_EQ(f.server->streamCount(), 0u);
}

TEST(WebServer, StreamsFollowValuesAndLabelsAtMostTwentyTimesASecond) {
    WebServerFixture f;
    f.assign(f.web(), 2, TargetKind::systemVolume, "Drums");
    auto answer = f.get("/events", {{"page", "controller"}});
    ASSERT_TRUE(answer.stream);
    EXPECT_EQ(answer.stream->received.rfind("retry: ", 0), 0u);
    nlohmann::json state = lastState(answer.stream->received);
    ASSERT_EQ(state["controls"].size(), 16u);
    EXPECT_EQ(state["controls"][2]["label"], "Drums");
    EXPECT_EQ(state["controls"][0]["label"], "Fader 1");
    EXPECT_EQ(state["controls"][8]["label"], "Pad 1");

    // A value set elsewhere (the target reports it) reaches the page within a tick.
    auto target = f.targets.last(2);
    const std::size_t before = answer.stream->received.size();
    for (int step = 0; step <= 100; ++step) {
        target->fireExternalChange(step / 100.0);
        f.scheduler.advance(0.01);
    }
    f.scheduler.advance(0.05);
    const auto sent = updates(answer.stream->received.substr(before));
    EXPECT_LE(sent.size(), 22u);
    EXPECT_GE(sent.size(), 15u);
    EXPECT_DOUBLE_EQ(lastState(answer.stream->received)["controls"][2]["value"].get<double>(), 1.0);
}

TEST(WebServer, APageGetsTheWholeBankFirstThenOnlyWhatChangedAndANewBankWhole) {
    WebServerFixture f;
    f.assign(f.web(), 2, TargetKind::systemVolume, "Drums");
    f.assign(f.web(), 5, TargetKind::systemVolume, "Bass");
    auto answer = f.get("/events", {{"page", "controller"}});
    ASSERT_TRUE(answer.stream);
    const auto first = updates(answer.stream->received);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_TRUE(first[0].contains("state"));
    EXPECT_EQ(first[0]["state"]["controls"].size(), 16u);
    EXPECT_FALSE(first[0].contains("changes"));

    // A fader that moves: its slot and new value, nothing of the other controls.
    auto drums = f.targets.last(2);
    std::size_t from = answer.stream->received.size();
    drums->fireExternalChange(0.5);
    f.scheduler.advance(0.05);
    auto sent = updates(answer.stream->received.substr(from));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].contains("state"));
    ASSERT_TRUE(sent[0].contains("changes"));
    const nlohmann::json& changes = sent[0]["changes"];
    EXPECT_EQ(changes.size(), 1u) << changes;
    ASSERT_EQ(changes["controls"].size(), 1u) << changes;
    EXPECT_EQ(changes["controls"][0]["slot"], 2);
    EXPECT_NEAR(changes["controls"][0]["value"].get<double>(), 0.5, 0.01);
    EXPECT_FALSE(changes["controls"][0].contains("label"));
    EXPECT_LT(answer.stream->received.size() - from, 200u);

    // Nothing changed: nothing sent but the keep-alive, which a page can see.
    from = answer.stream->received.size();
    f.scheduler.advance(1.0);
    EXPECT_TRUE(updates(answer.stream->received.substr(from)).empty());
    EXPECT_NE(answer.stream->received.find("event: alive\n", from), std::string::npos);

    // Two controls moving in one tick: both, each with its own value.
    from = answer.stream->received.size();
    drums->fireExternalChange(0.25);
    f.targets.last(5)->fireExternalChange(1.0);
    f.scheduler.advance(0.05);
    sent = updates(answer.stream->received.substr(from));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["changes"]["controls"].size(), 2u);

    // Another bank: the page gets that bank whole.
    from = answer.stream->received.size();
    EXPECT_EQ(f.get("/act", {{"cmd", "bank"}, {"bank", "1"}}).response.status, 204);
    f.scheduler.advance(0.05);
    sent = updates(answer.stream->received.substr(from));
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(sent[0].contains("state"));
    EXPECT_EQ(sent[0]["state"]["bank"], 1);
    EXPECT_EQ(sent[0]["state"]["controls"][0]["slot"], 16);
    EXPECT_EQ(sent[0]["state"]["controls"].size(), 16u);

    // Back on the first bank and moving again: what the page pieces together is the app's
    // state to the last field.
    EXPECT_EQ(f.get("/act", {{"cmd", "bank"}, {"bank", "0"}}).response.status, 204);
    f.scheduler.advance(0.05);
    for (int step = 0; step < 10; ++step) {
        drums->fireExternalChange(step / 10.0);
        if (step % 3 == 0) f.targets.last(5)->fireExternalChange(1.0 - step / 10.0);
        f.scheduler.advance(0.05);
    }
    EXPECT_EQ(lastState(answer.stream->received), WebEngineView::state(f.web()));
}

TEST(WebServer, OneStreamServesSeveralPagesOfOneBrowser) {
    WebServerFixture f;
    f.assign(f.engine("Twister"), 4, TargetKind::systemVolume, "Mic");
    auto shared = f.get("/events", {{"page0", "controller"},
                                    {"page1", "panel"},
                                    {"engine1", "Twister"},
                                    {"page2", "overlay"},
                                    {"page3", "panel"},
                                    {"engine3", "Twister"}});
    ASSERT_TRUE(shared.stream);
    EXPECT_EQ(f.server->streamCount(), 1u);
    EXPECT_TRUE(f.web().isConnected());
    auto sent = updates(shared.stream->received);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0]["engines"].is_array());
    EXPECT_EQ(sent[0]["views"]["0"]["state"]["engine"], f.web().layout().shortName);
    EXPECT_EQ(sent[0]["views"]["1"]["state"]["engine"], "Twister");
    EXPECT_EQ(sent[0]["views"]["3"]["state"]["engine"], "Twister");
    EXPECT_FALSE(sent[0]["views"].contains("2"));

    // A turn on the Twister: the overlay and both mirrors of it hear of it, not the controller.
    std::size_t from = shared.stream->received.size();
    static_cast<RecordingDriver&>(f.engine("Twister").driver())
        .send(ControllerEvent{ControllerEvent::Turned{4, 90}});
    f.scheduler.advance(0.05);
    sent = updates(shared.stream->received.substr(from));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].contains("engines"));
    EXPECT_EQ(sent[0]["views"]["2"]["activity"]["title"], "Mic");
    EXPECT_EQ(sent[0]["views"]["1"]["activity"]["title"], "Mic");
    EXPECT_FALSE(sent[0]["views"].contains("0"));

    shared.stream->peerLeaves();
    EXPECT_FALSE(f.web().isConnected());

    struct Case {
        std::map<std::string, std::string> query;
        int status;
    };
    std::map<std::string, std::string> tooMany;
    for (std::size_t index = 0; index <= WebServer::kMaxStreamPages; ++index) {
        tooMany["page" + std::to_string(index)] = "overlay";
    }
    const Case cases[] = {
        {{{"page0", "panel"}, {"page1", "settings"}}, 400},
        {{{"page0", "panel"}, {"engine0", "Nobody"}}, 400},
        {tooMany, 400},
        {{{"page0", "meters"}, {"page2", "panel"}}, 200},  // pages from the first gap on unread
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.get("/events", c.query).response.status, c.status);
    }
}

TEST(WebServer, TheOverlayGetsTheLastActivityOfAnyController) {
    WebServerFixture f;
    f.assign(f.engine("Twister"), 4, TargetKind::systemVolume, "Mic");
    auto overlay = f.get("/events", {{"page", "overlay"}});
    ASSERT_TRUE(overlay.stream);
    overlay.stream->received.clear();
    auto& driver = static_cast<RecordingDriver&>(f.engine("Twister").driver());
    driver.send(ControllerEvent{ControllerEvent::Turned{4, 90}});
    driver.send(ControllerEvent{ControllerEvent::Turned{4, 100}});
    f.scheduler.advance(0.05);
    const auto sent = updates(overlay.stream->received);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["activity"]["title"], "Mic");
    EXPECT_EQ(sent[0]["activity"]["engine"], "Twister");
    EXPECT_FALSE(sent[0].contains("state"));
}

TEST(WebServer, TheMeterBridgeMakesItsControllerFollowItsLevelsWhileItIsOpen) {
    WebServerFixture f;
    f.engine("Twister").modifyConfig([](AppConfig& config) {
        EncoderMapping mapping = config.mapping(3);
        mapping.kind = TargetKind::obs;
        mapping.obsInput = "Mic";
        config.setMapping(mapping);
    });
    static_cast<RecordingDriver&>(f.engine("Twister").driver())
        .send(ControllerEvent::ConnectionChanged{MIDIConnectionState::connected("a", "b")});
    f.scheduler.advance(1);
    EXPECT_EQ(f.meterSources.subscriberCount(), 0u);
    auto meters = f.get("/events", {{"page", "meters"}});
    ASSERT_TRUE(meters.stream);
    EXPECT_EQ(f.meterSources.subscriberCount(), 1u);
    f.meterSources.level("obs:Mic", 0.5);
    f.scheduler.advance(0.05);
    const nlohmann::json state = lastState(meters.stream->received);
    ASSERT_EQ(state["meters"].size(), 1u);
    EXPECT_EQ(state["meters"][0]["slot"], 3);
    EXPECT_GT(state["meters"][0]["level"].get<double>(), 0.0);
    meters.stream->peerLeaves();
    EXPECT_EQ(f.meterSources.subscriberCount(), 0u);
}

TEST(WebServer, NetworkPeersBringTheCodeAndAreLockedOutAfterFiveWrongOnes) {
    WebServerFixture f(true, true);
    EXPECT_TRUE(f.listener.allInterfaces);
    const std::string code = f.server->code();
    auto fromPhone = [&](std::optional<std::string> given) {
        WebRequest request = f.request("/panel", {}, false);
        request.headers["host"] = "studio.local:9033";
        request.peerAddress = "192.168.1.40";
        if (given) request.query["code"] = *given;
        return f.listener.get(request).response;
    };
    EXPECT_EQ(fromPhone(std::nullopt).status, 403);
    EXPECT_EQ(fromPhone(std::nullopt).body.find("<html"), std::string::npos);
    // The pages' style sheets and scripts come without the code (a page links them plainly).
    WebRequest script = f.request("/veldrin.js", {}, false);
    script.headers["host"] = "studio.local:9033";
    script.peerAddress = "192.168.1.40";
    EXPECT_EQ(f.listener.get(script).response.status, 200);
    for (int wrong = 1; wrong <= 5; ++wrong) EXPECT_EQ(fromPhone("000000").status, 403);
    EXPECT_EQ(fromPhone("000000").status, 429);
    EXPECT_EQ(fromPhone(code).status, 429);
    EXPECT_EQ(f.listener.get(script).response.status, 429);
    f.scheduler.advance(60);
    EXPECT_EQ(fromPhone(code).status, 200);

    // Network access off: the listener is loopback only, and a peer elsewhere gets nothing.
    f.server->setAllowsNetwork(false);
    EXPECT_FALSE(f.listener.allInterfaces);
    EXPECT_EQ(fromPhone(code).status, 403);
    EXPECT_EQ(f.defaults.boolValue(WebServer::kNetworkKey), false);
}

TEST(WebServer, TogglesStoreTheirKeysRestartAndCloseOpenStreamsAtOnce) {
    WebServerFixture f(true, true);
    auto panel = f.get("/events", {{"page", "panel"}});
    auto controller = f.get("/events", {{"page", "controller"}});
    ASSERT_TRUE(panel.stream && controller.stream);
    const std::string firstToken = f.server->token();

    f.server->setAllowsNetwork(false);
    EXPECT_TRUE(panel.stream->closed);
    EXPECT_TRUE(controller.stream->closed);
    EXPECT_FALSE(f.web().isConnected());
    EXPECT_EQ(f.server->streamCount(), 0u);
    EXPECT_TRUE(f.listener.isListening());
    EXPECT_NE(f.server->token(), firstToken);

    f.server->setEnabled(false);
    EXPECT_FALSE(f.listener.isListening());
    EXPECT_EQ(f.defaults.boolValue(WebServer::kEnabledKey), false);
    f.server->setEnabled(true);
    EXPECT_TRUE(f.listener.isListening());
}

TEST(WebServer, AFailedStartIsShownUntilAStartSucceeds) {
    WebServerFixture f(false);
    EXPECT_FALSE(f.server->error()->has_value());
    f.listener.failure = "Address already in use";
    f.server->setEnabled(true);
    EXPECT_EQ(*f.server->error(),
              std::optional<std::string>("Couldn't start: Address already in use"));
    f.server->setEnabled(false);
    EXPECT_FALSE(f.server->error()->has_value());
    f.listener.failure.reset();
    f.server->setEnabled(true);
    EXPECT_FALSE(f.server->error()->has_value());
}

TEST(WebServer, AtMostSixteenStreamsAndAStreamThatFallsBehindIsDropped) {
    WebServerFixture f;
    std::vector<FakeWebListener::Answer> open;
    for (std::size_t i = 0; i < WebServer::kMaxStreams; ++i) {
        open.push_back(f.get("/events", {{"page", "panel"}}));
        ASSERT_TRUE(open.back().stream);
    }
    EXPECT_EQ(f.get("/events", {{"page", "panel"}}).response.status, 503);

    for (std::size_t i = 1; i < open.size(); ++i) open[i].stream->readAll();
    open[0].stream->received += std::string(WebServer::kMaxQueuedBytes, 'x');
    f.scheduler.advance(0.05);
    EXPECT_TRUE(open[0].stream->closed);
    EXPECT_FALSE(open[1].stream->closed);
    EXPECT_EQ(f.server->streamCount(), WebServer::kMaxStreams - 1);
}

TEST(WebServer, TheCodeIsMadeOnceKeptAsASecretAndTheNetworkAddressGetsOneLocal) {
    WebServerFixture f;
    const std::string code = f.server->code();
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(f.secrets.secret(WebServer::kCodeAccount), code);
    EXPECT_FALSE(f.defaults.contains(WebServer::kCodeAccount));
    f.secrets.set(WebServer::kCodeAccount, "004201");
    WebServerFixture g;
    g.secrets.set(WebServer::kCodeAccount, "004201");
    EXPECT_EQ(g.server->code(), "004201");

    EXPECT_EQ(f.server->networkURL(), "http://studio.local:9033");
    f.hostName = "studio.local";
    EXPECT_EQ(f.server->networkURL(), "http://studio.local:9033");
}

TEST(WebServer, ControlDetailsAnswerOneControlAsJSON) {
    WebServerFixture f;
    f.assign(f.engine("Twister"), 5, TargetKind::systemVolume, "Master");
    const auto answer = f.get("/control", {{"engine", "Twister"}, {"slot", "5"}});
    ASSERT_EQ(answer.response.status, 200);
    EXPECT_EQ(answer.response.contentType, "application/json");
    const auto json = nlohmann::json::parse(answer.response.body);
    EXPECT_EQ(json["name"], "Master");
    EXPECT_EQ(json["target"], "systemVolume");
    EXPECT_EQ(f.get("/control", {{"engine", "Twister"}, {"slot", "512"}}).response.status, 400);
    EXPECT_EQ(f.get("/control", {{"engine", "<b>"}, {"slot", "1"}}).response.status, 400);
}

}  // namespace
}  // namespace veldrin::test::web_server_tests
