#include "VeldrinCore/Targets/Live/LiveTarget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Support/FakeSocketFactory.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/Live/LiveTargetFactory.h"

namespace veldrin::live_target_tests {
namespace {

using Calls = std::vector<std::string>;
using test::FakeDatagramSocket;

// Keeps the datagram sockets the link binds: the listener first, the sender last.
class BoundSockets : public test::FakeSocketFactory {
  public:
    using FakeSocketFactory::FakeSocketFactory;
    DatagramResult bindDatagram(BindScope scope, int port) override {
        auto result = FakeSocketFactory::bindDatagram(scope, port);
        if (std::holds_alternative<std::unique_ptr<DatagramSocket>>(result)) {
            bound.push_back(lastDatagramSocket);
        }
        return result;
    }
    std::vector<FakeDatagramSocket*> bound;
};

Json track(const std::string& name, Json extra = Json::object()) {
    Json t{
        {"name", name}, {"volume", 0.5}, {"volumeText", "0.0 dB"}, {"pan", 0.5}, {"panText", "C"}};
    t.update(extra);
    return t;
}

std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    return buffer;
}

// A Live target on the link over fake sockets; the script is played by sending the link
// datagrams. Reports are recorded as text: "level 0.5000", "on true", "status …",
// "status -", "text …", "alert true", "color 0.3333", "color -".
struct LiveFixture {
    LiveTarget& make(std::function<void(EncoderMapping&)> edit) {
        EncoderMapping mapping;
        mapping.kind = TargetKind::live;
        mapping.liveTurn = LiveTurn::none;
        edit(mapping);
        target = std::make_shared<LiveTarget>(mapping, live, scheduler, scheduler);
        target->onExternalChange = [this](double v) { calls.push_back("level " + number(v)); };
        target->onIndicatorChange = [this](bool on) {
            calls.push_back(on ? "on true" : "on false");
        };
        target->onStatusChange = [this](std::optional<TargetStatus> s) {
            calls.push_back("status " + (s ? s->text : "-"));
        };
        target->onValueText = [this](std::optional<std::string> t) {
            calls.push_back("text " + t.value_or("-"));
        };
        target->onAlertChange = [this](bool on) {
            calls.push_back(on ? "alert true" : "alert false");
        };
        target->onColorChange = [this](std::optional<double> hue) {
            calls.push_back("color " + (hue ? number(*hue) : "-"));
        };
        target->start();
        return *target;
    }
    void script(const Json& message) {
        sockets.bound.at(0)->deliver(message.dump(), {"127.0.0.1", 5555});
        scheduler.runDue();
    }
    void tracks(Json list, std::optional<int> selected = std::nullopt,
                Json returns = Json::array()) {
        Json message{
            {"type", "tracks"}, {"tracks", std::move(list)}, {"returns", std::move(returns)}};
        if (selected) message["selected"] = *selected;
        script(message);
    }
    Calls takeCalls() { return std::exchange(calls, {}); }
    // Commands the current sender sent to the script since the last call (hello and showBox
    // left out). Earlier senders are freed once replaced.
    std::vector<Json> commands() {
        std::vector<Json> out;
        for (const auto& datagram : std::exchange(sockets.bound.back()->sentDatagrams, {})) {
            Json message = Json::parse(datagram.bytes);
            if (message["cmd"] != "hello" && message["cmd"] != "showBox") out.push_back(message);
        }
        return out;
    }

    test::ManualScheduler scheduler;
    BoundSockets sockets{scheduler};
    AbletonLive live{{sockets, scheduler, scheduler}};
    std::shared_ptr<LiveTarget> target;
    Calls calls;
};

const std::string kWaiting =
    "status Waiting for Ableton Live (choose Veldrin as a Control Surface)";

TEST(LiveTarget, TurnsSendTheirCommandsWithTheMappingsNumbersHeld) {
    struct Case {
        const char* name;
        std::function<void(EncoderMapping&)> edit;
        Json expected;
    };
    const std::vector<Case> cases{
        {"parameter 0 addresses the first",
         [](auto& m) {
             m.liveTurn = LiveTurn::parameter;
             m.liveParameter = 0;
         },
         Json{{"cmd", "param"}, {"i", 0}, {"v", 0.25}}},
        {"page parameter 3",
         [](auto& m) {
             m.liveTurn = LiveTurn::bankParameter;
             m.liveParameter = 3;
         },
         Json{{"cmd", "bankParam"}, {"i", 2}, {"v", 0.25}}},
        {"volume of track 2",
         [](auto& m) {
             m.liveTurn = LiveTurn::volume;
             m.liveTrack = 2;
         },
         Json{{"cmd", "volume"}, {"t", 1}, {"v", 0.25}}},
        {"pan of the selected track", [](auto& m) { m.liveTurn = LiveTurn::pan; },
         Json{{"cmd", "pan"}, {"t", -1}, {"v", 0.25}}},
        {"send C of box slot 8 (−12 held at −8)",
         [](auto& m) {
             m.liveTurn = LiveTurn::sendC;
             m.liveTrack = -12;
         },
         Json{{"cmd", "send"}, {"s", 2}, {"t", 9}, {"v", 0.25}}},
        {"master", [](auto& m) { m.liveTurn = LiveTurn::master; },
         Json{{"cmd", "master"}, {"v", 0.25}}},
        {"cue", [](auto& m) { m.liveTurn = LiveTurn::cue; }, Json{{"cmd", "cue"}, {"v", 0.25}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LiveFixture f;
        auto& target = f.make(c.edit);
        f.script(Json{{"type", "box"}, {"tracks", {2, 3, 4, 5, 6, 7, 8, 9}}, {"offset", 2}});
        f.commands();
        target.encoderChanged(0.25);
        EXPECT_EQ(f.commands(), std::vector<Json>{c.expected});
    }
}

TEST(LiveTarget, PressesSendTheirCommandsAndReleasesNothing) {
    struct Case {
        LivePush push;
        Json expected;
    };
    const std::vector<Case> cases{
        {LivePush::mute, {{"cmd", "toggle"}, {"what", "mute"}, {"t", 0}}},
        {LivePush::solo, {{"cmd", "toggle"}, {"what", "solo"}, {"t", 0}}},
        {LivePush::arm, {{"cmd", "toggle"}, {"what", "arm"}, {"t", 0}}},
        {LivePush::select, {{"cmd", "select"}, {"t", 0}}},
        {LivePush::play, {{"cmd", "transport"}, {"what", "play"}}},
        {LivePush::stop, {{"cmd", "transport"}, {"what", "stop"}}},
        {LivePush::record, {{"cmd", "transport"}, {"what", "record"}}},
        {LivePush::metronome, {{"cmd", "transport"}, {"what", "metronome"}}},
        {LivePush::previousTrack, {{"cmd", "move"}, {"what", "track"}, {"d", -1}}},
        {LivePush::nextTrack, {{"cmd", "move"}, {"what", "track"}, {"d", 1}}},
        {LivePush::previousDevice, {{"cmd", "move"}, {"what", "device"}, {"d", -1}}},
        {LivePush::nextDevice, {{"cmd", "move"}, {"what", "device"}, {"d", 1}}},
        {LivePush::previousPage, {{"cmd", "bank"}, {"d", -1}}},
        {LivePush::nextPage, {{"cmd", "bank"}, {"d", 1}}},
        {LivePush::deviceOn, {{"cmd", "deviceOn"}}},
        {LivePush::lockDevice, {{"cmd", "lock"}}},
        {LivePush::boxLeft, {{"cmd", "box"}, {"d", -1}}},
        {LivePush::boxRight, {{"cmd", "box"}, {"d", 1}}},
        {LivePush::previousBoxPage, {{"cmd", "box"}, {"d", -8}}},
        {LivePush::nextBoxPage, {{"cmd", "box"}, {"d", 8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.push)));
        LiveFixture f;
        auto& target = f.make([&](auto& m) {
            m.livePush = c.push;
            m.liveTrack = 1;
        });
        f.tracks(Json::array({track("Drums")}));
        f.commands();
        target.pushChanged(true);
        target.pushChanged(false);
        EXPECT_EQ(f.commands(), std::vector<Json>{c.expected});
    }
}

TEST(LiveTarget, ToggleParameterFlipsAroundTheMiddle) {
    for (const auto& [value, sent] :
         std::vector<std::pair<double, double>>{{0.5, 1.0}, {0.51, 0.0}}) {
        SCOPED_TRACE(value);
        LiveFixture f;
        auto& target = f.make([](auto& m) {
            m.liveTurn = LiveTurn::bankParameter;
            m.liveParameter = 2;
            m.livePush = LivePush::toggleParameter;
        });
        f.script(Json{{"type", "device"},
                      {"name", "Synth"},
                      {"bankParams", Json::array({nullptr, {{"name", "On"}, {"value", value}}})}});
        f.commands();
        target.pushChanged(true);
        EXPECT_EQ(f.commands(), (std::vector<Json>{{{"cmd", "bankParam"}, {"i", 1}, {"v", sent}}}));
    }
}

TEST(LiveTarget, TheStatusNamesWhatIsMissing) {
    struct Case {
        const char* name;
        std::function<void(EncoderMapping&)> edit;
        std::function<void(LiveFixture&)> live;
        std::string status;
    };
    const std::vector<Case> cases{
        {"not connected", [](auto& m) { m.liveTurn = LiveTurn::volume; }, [](auto&) {}, kWaiting},
        {"no device", [](auto& m) { m.liveTurn = LiveTurn::parameter; },
         [](auto& f) {
             f.script(Json{{"type", "device"}});
         },
         "status No device selected in Live"},
        {"empty page slot",
         [](auto& m) {
             m.liveTurn = LiveTurn::bankParameter;
             m.liveParameter = 3;
         },
         [](auto& f) {
             f.script(
                 Json{{"type", "device"},
                      {"name", "Synth"},
                      {"bankParams", Json::array({{{"name", "A"}}, {{"name", "B"}}, nullptr})}});
         },
         "status Synth has no parameter 3 on this page"},
        {"missing parameter",
         [](auto& m) {
             m.liveTurn = LiveTurn::parameter;
             m.liveParameter = 9;
         },
         [](auto& f) {
             f.script(Json{{"type", "device"}, {"name", "Synth"}});
         },
         "status Synth has no parameter 9"},
        {"send C with two returns", [](auto& m) { m.liveTurn = LiveTurn::sendC; },
         [](auto& f) {
             f.tracks(Json::array(), std::nullopt, Json::array({"A", "B"}));
         },
         "status Live has no return track for this send"},
        {"send B with two returns", [](auto& m) { m.liveTurn = LiveTurn::sendB; },
         [](auto& f) {
             f.tracks(Json::array(), std::nullopt, Json::array({"A", "B"}));
         },
         "status -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LiveFixture f;
        f.make(c.edit);
        c.live(f);
        const Calls calls = f.takeCalls();
        std::string last;
        for (const auto& call : calls) {
            if (call.rfind("status ", 0) == 0) last = call;
        }
        EXPECT_EQ(last, c.status);
    }
}

TEST(LiveTarget, ATurnedVolumeIgnoresLivesReportsFor035SecondsThenReportsOnlyChanges) {
    LiveFixture f;
    auto& target = f.make([](auto& m) {
        m.liveTurn = LiveTurn::volume;
        m.liveTrack = 1;
    });
    f.tracks(Json::array({track("Bass", {{"volume", 0.4}, {"volumeText", "-6.0 dB"}})}));
    EXPECT_EQ(f.takeCalls(),
              (Calls{kWaiting, "color -", "status -", "level 0.4000", "text -6.0 dB", "on true"}));
    target.encoderChanged(0.7);
    f.scheduler.advance(0.2);
    f.tracks(Json::array({track("Bass", {{"volume", 0.6}, {"volumeText", "-2.0 dB"}})}));
    EXPECT_EQ(f.takeCalls(), Calls{"text -2.0 dB"});  // the text follows at once
    f.scheduler.advance(0.2);
    f.tracks(Json::array({track("Bass", {{"volume", 0.7}, {"volumeText", "-1.0 dB"}})}));
    EXPECT_EQ(f.takeCalls(), (Calls{"level 0.7000", "text -1.0 dB"}));
    f.tracks(
        Json::array({track("Bass", {{"volume", 0.7}, {"volumeText", "-1.0 dB"}, {"mute", true}})}));
    EXPECT_TRUE(f.takeCalls().empty());
    // A recalled level is applied like a turn.
    target.recall(0.1, false);
    EXPECT_EQ(f.commands().back(), (Json{{"cmd", "volume"}, {"t", 0}, {"v", 0.1}}));
}

TEST(LiveTarget, SelectLedsFollowTheSelectedTrack) {
    LiveFixture zero;
    zero.make([](auto& m) { m.livePush = LivePush::select; });
    EXPECT_EQ(zero.takeCalls(), (Calls{kWaiting, "color -", "on true"}));  // lit, even unconnected

    LiveFixture f;
    f.make([](auto& m) {
        m.livePush = LivePush::select;
        m.liveTrack = 2;
    });
    f.takeCalls();
    const Json two = Json::array({track("A"), track("B"), track("C")});
    f.tracks(two, 1);
    EXPECT_EQ(f.takeCalls(), (Calls{"status -", "on true"}));
    f.tracks(two, 2);
    EXPECT_EQ(f.takeCalls(), Calls{"on false"});
    f.tracks(two, 1);
    f.takeCalls();
    f.tracks(two);  // no selected track: unchanged
    EXPECT_TRUE(f.takeCalls().empty());
}

TEST(LiveTarget, ASoloedTrackIsLitAndBlinksUntilUnsoloed) {
    LiveFixture f;
    f.make([](auto& m) {
        m.livePush = LivePush::solo;
        m.liveTrack = 1;
    });
    f.takeCalls();
    f.tracks(Json::array({track("A", {{"solo", true}, {"color", 0x00FF00}})}));
    EXPECT_EQ(f.takeCalls(), (Calls{"status -", "color 0.3333", "on true", "alert true"}));
    f.tracks(Json::array({track("A", {{"color", 0x00FF00}})}));
    EXPECT_EQ(f.takeCalls(), Calls{"alert false"});
}

TEST(LiveTarget, NavigationLedsKeepTheirStateWhenLiveGoesAway) {
    LiveFixture f;
    f.make([](auto& m) { m.livePush = LivePush::boxLeft; });
    EXPECT_EQ(f.takeCalls(), (Calls{kWaiting, "color -"}));
    f.script(Json{{"type", "box"}, {"tracks", {0}}, {"offset", 1}});
    EXPECT_EQ(f.takeCalls(), (Calls{"status -", "on true"}));
    f.script(Json{{"type", "bye"}});
    EXPECT_EQ(f.takeCalls(), Calls{kWaiting});
}

TEST(LiveTarget, HueOfATrackColour) {
    struct Case {
        std::int64_t rgb;
        std::optional<double> hue;
    };
    for (const Case& c :
         {Case{0xFF0000, 0.0}, Case{0x00FF00, 1.0 / 3}, Case{0x0000FF, 2.0 / 3},
          Case{0xFF00FF, 5.0 / 6}, Case{0x808080, {}}, Case{0x000000, {}}, Case{0xFFE6E6, {}}}) {
        SCOPED_TRACE(c.rgb);
        const auto hue = LiveTarget::hue(c.rgb);
        ASSERT_EQ(hue.has_value(), c.hue.has_value());
        if (hue) {
            EXPECT_NEAR(*hue, *c.hue, 1e-9);
        }
    }
}

TEST(LiveTarget, ATargetDroppedWithoutStopGivesBackItsUseOfTheLink) {
    LiveFixture f;
    f.make([](auto& m) { m.liveTurn = LiveTurn::master; });
    EXPECT_EQ(f.live.users(), 1);
    f.target->stop();
    f.target->stop();
    EXPECT_EQ(f.live.users(), 0);
    f.target->start();
    EXPECT_EQ(f.live.users(), 1);
    f.target.reset();
    EXPECT_EQ(f.live.users(), 0);
}

TEST(LiveTarget, TheFactoryBuildsLiveTargetsAndHandsOtherKindsOn) {
    LiveFixture f;
    struct Others : TargetFactory {
        std::shared_ptr<ControlTarget> makeTarget(const EncoderMapping& mapping,
                                                  const AppConfig&) override {
            kinds.push_back(mapping.kind);
            return nullptr;
        }
        std::vector<TargetKind> kinds;
    } others;
    LiveTargetFactory factory(f.live, f.scheduler, f.scheduler, others);
    EncoderMapping mapping;
    mapping.kind = TargetKind::live;
    const auto made = factory.makeTarget(mapping, AppConfig{});
    EXPECT_TRUE(std::dynamic_pointer_cast<AlertReportingTarget>(made));
    EXPECT_TRUE(std::dynamic_pointer_cast<ColorReportingTarget>(made));
    mapping.kind = TargetKind::daw;
    factory.makeTarget(mapping, AppConfig{});
    EXPECT_EQ(others.kinds, std::vector<TargetKind>{TargetKind::daw});
}

}  // namespace
}  // namespace veldrin::live_target_tests
