#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Support/FakeHttpClient.h"
#include "Support/ManualScheduler.h"
#include "Support/PairedHueBridge.h"
#include "VeldrinCore/Targets/Hue/HueLightServices.h"
#include "VeldrinCore/Targets/Hue/HueLightTarget.h"

namespace veldrin::hue_light_target_tests {
namespace {

using C = HueControl;

constexpr const char* kBase = "https://10.0.0.2/api/key1/";

// What a target told the engine, in order.
struct Reports {
    std::vector<double> ring;
    std::vector<bool> indicator;
    std::vector<std::optional<TargetStatus>> statuses;
    std::vector<std::optional<double>> colors;
    std::vector<std::optional<std::string>> texts;
    std::vector<std::optional<std::string>> reasons;
};

class HueLightTargetTests : public ::testing::Test {
  protected:
    test::ManualScheduler scheduler;
    test::FakeHttpClient http{scheduler};
    HueLightServices services{http, scheduler, scheduler};

    std::shared_ptr<HueLightTarget> make(
        std::string parameter, HueControl control, Reports& reports,
        const NetworkSettings& settings = test::pairedHueBridge()) {
        auto target = std::make_shared<HueLightTarget>(services, settings, parameter, control);
        target->onExternalChange = [&reports](double v) { reports.ring.push_back(v); };
        target->onIndicatorChange = [&reports](bool on) { reports.indicator.push_back(on); };
        target->onStatusChange = [&reports](std::optional<TargetStatus> status) {
            reports.statuses.push_back(std::move(status));
        };
        target->onColorChange = [&reports](std::optional<double> hue) {
            reports.colors.push_back(hue);
        };
        target->onValueText = [&reports](std::optional<std::string> text) {
            reports.texts.push_back(std::move(text));
        };
        target->onInactiveChange = [&reports](std::optional<std::string> reason) {
            reports.reasons.push_back(std::move(reason));
        };
        return target;
    }

    // The index of the newest request whose URL ends in `path`, or -1.
    int find(const std::string& path, const std::string& method = "") const {
        for (int i = static_cast<int>(http.count()) - 1; i >= 0; --i) {
            const auto& request = const_cast<test::FakeHttpClient&>(http).exchange(i).request;
            if (request.url == kBase + path && (method.empty() || request.method == method)) {
                return i;
            }
        }
        return -1;
    }
    std::vector<Json> putBodies(const std::string& path) {
        std::vector<Json> bodies;
        for (std::size_t i = 0; i < http.count(); ++i) {
            const auto& request = http.exchange(i).request;
            if (request.method == "PUT" && request.url == kBase + path) {
                bodies.push_back(Json::parse(request.body));
            }
        }
        return bodies;
    }
    // Answers every pending request to `path`.
    void answer(const std::string& path, const std::string& body, const std::string& method = "") {
        for (std::size_t i = 0; i < http.count(); ++i) {
            auto& exchange = http.exchange(i);
            if (!exchange.finished && exchange.request.url == kBase + path &&
                (method.empty() || exchange.request.method == method)) {
                http.respond(i, 200, body);
            }
        }
    }
    int streamIndex() const {
        for (int i = static_cast<int>(http.count()) - 1; i >= 0; --i) {
            auto& exchange = const_cast<test::FakeHttpClient&>(http).exchange(i);
            if (exchange.isEventStream && !exchange.finished) return i;
        }
        return -1;
    }
    // One "update" event with `items` (line breaks in them dropped: an event is one line).
    void event(std::string items) {
        std::erase(items, '\n');
        http.streamBytes(static_cast<std::size_t>(streamIndex()),
                         R"(data: [{"type":"update","data":[)" + items + "]}]\n");
    }
};

TEST_F(HueLightTargetTests, StartReportsWhatIsMissingAndFollowsNothing) {
    struct Case {
        const char* name;
        std::string parameter;
        NetworkSettings settings;
        const char* status;
    };
    NetworkSettings noKey = test::pairedHueBridge();
    noKey.hueAppKey.clear();
    const Case cases[] = {
        {"no bridge", "3", NetworkSettings{}, HueLightTarget::kNotPaired},
        {"no key", "3", noKey, HueLightTarget::kNotPaired},
        {"group without a number", "group:", test::pairedHueBridge(), HueLightTarget::kNoResource},
        {"empty", "  ", test::pairedHueBridge(), HueLightTarget::kNoResource},
        {"not a number", "1/../../groups/0", test::pairedHueBridge(), HueLightTarget::kNoResource},
    };
    for (const auto& c : cases) {
        Reports reports;
        auto target = make(c.parameter, C::brightness, reports, c.settings);
        const std::size_t before = http.count();
        target->start();
        ASSERT_EQ(reports.statuses.size(), 1u) << c.name;
        EXPECT_EQ(reports.statuses[0], TargetStatus::error(c.status)) << c.name;
        EXPECT_EQ(http.count(), before) << c.name;
        EXPECT_EQ(scheduler.pendingCount(), 0u) << c.name << ": no poll timer";
        target->stop();
    }
}

TEST_F(HueLightTargetTests, ParametersNameLightsAndGroupsWithSpacesAroundIgnored) {
    Reports reports;
    auto group = make(" group:3 ", C::brightness, reports);
    group->start();
    EXPECT_GE(find("groups/3", "GET"), 0);
    auto light = make("12", C::brightness, reports);
    light->start();
    scheduler.advance(0.1);  // reads of one bridge start 0.1 s apart
    EXPECT_GE(find("lights/12", "GET"), 0);
    const auto& stream = http.exchange(static_cast<std::size_t>(streamIndex())).request;
    EXPECT_EQ(stream.url, "https://10.0.0.2/eventstream/clip/v2");
}

TEST_F(HueLightTargetTests, BrightnessTurnsSendOnOnlyWhenTheBridgeMayNotKnowIt) {
    Reports reports;
    auto target = make("7", C::brightness, reports);
    target->encoderChanged(0.5);
    ASSERT_EQ(putBodies("lights/7/state").size(), 1u);
    EXPECT_EQ(putBodies("lights/7/state")[0],
              (Json{{"transitiontime", 1}, {"on", true}, {"bri", 127}}));
    answer("lights/7/state", R"([{"success":{}}])");
    scheduler.advance(0.1);
    target->encoderChanged(0.6);
    ASSERT_EQ(putBodies("lights/7/state").size(), 2u);
    EXPECT_EQ(putBodies("lights/7/state")[1], (Json{{"transitiontime", 1}, {"bri", 152}}))
        << "within 2.0 s of a send the bridge's on state is known";
    answer("lights/7/state", R"([{"success":{}}])");

    scheduler.advance(0.1);
    target->encoderChanged(0.001);
    EXPECT_EQ(putBodies("lights/7/state").back(), (Json{{"transitiontime", 1}, {"bri", 1}}));
    answer("lights/7/state", R"([{"success":{}}])");
    scheduler.advance(0.1);
    target->encoderChanged(0);
    EXPECT_EQ(putBodies("lights/7/state").back(), (Json{{"transitiontime", 1}, {"on", false}}));
    answer("lights/7/state", R"([{"success":{}}])");
    scheduler.advance(0.1);
    target->encoderChanged(0);
    EXPECT_EQ(putBodies("lights/7/state").size(), 4u) << "off again within 2.0 s sends nothing";
    scheduler.advance(2.0);
    target->encoderChanged(0);
    EXPECT_EQ(putBodies("lights/7/state").size(), 5u) << "after 2.0 s the off state is repeated";
    EXPECT_EQ(reports.indicator, (std::vector<bool>{true, true, true, false, false, false}));
}

TEST_F(HueLightTargetTests, AFailedCommandLeavesOnInTheNextOne) {
    Reports reports;
    auto target = make("7", C::brightness, reports);
    target->encoderChanged(0.5);
    const int first = find("lights/7/state");
    http.fail(static_cast<std::size_t>(first), TransportError::Kind::timedOut, "Timed out.");
    EXPECT_EQ(reports.statuses.back(), TargetStatus::error("Hue: Timed out."));
    scheduler.advance(0.1);
    target->encoderChanged(0.6);
    EXPECT_EQ(putBodies("lights/7/state").back(),
              (Json{{"transitiontime", 1}, {"on", true}, {"bri", 152}}))
        << "the light may still be off after the failed command";
    EXPECT_EQ(reports.indicator, (std::vector<bool>{true, true}));
}

TEST_F(HueLightTargetTests, CommandBodiesByControl) {
    struct Case {
        const char* name;
        std::string parameter;
        HueControl control;
        const char* polled;  // the resource's state before the turn, or empty
        double position;
        const char* path;
        Json body;
    };
    const Case cases[] = {
        {"room colour, saturation unknown", "group:5", C::color, "", 0.25, "groups/5/action",
         Json{{"transitiontime", 8}, {"on", true}, {"hue", 16384}, {"sat", 254}}},
        {"colour keeps a known saturation", "2", C::color,
         R"({"state":{"on":true,"bri":100,"hue":10,"sat":100,"colormode":"hs"}})", 0.5,
         "lights/2/state", Json{{"transitiontime", 1}, {"on", true}, {"hue", 32768}}},
        {"colour saturates a white light", "2", C::color,
         R"({"state":{"on":true,"bri":100,"hue":10,"sat":100,"ct":300,"colormode":"ct"}})", 0.5,
         "lights/2/state", Json{{"transitiontime", 1}, {"on", true}, {"hue", 32768}, {"sat", 254}}},
        {"saturation", "2", C::saturation, "", 0.5, "lights/2/state",
         Json{{"transitiontime", 1}, {"on", true}, {"sat", 127}}},
        {"temperature middle", "2", C::temperature, "", 0.5, "lights/2/state",
         Json{{"transitiontime", 1}, {"on", true}, {"ct", 327}}},
        {"temperature warm end", "2", C::temperature, "", 0, "lights/2/state",
         Json{{"transitiontime", 1}, {"on", true}, {"ct", 500}}},
        {"temperature cool end", "2", C::temperature, "", 1, "lights/2/state",
         Json{{"transitiontime", 1}, {"on", true}, {"ct", 153}}},
        {"a light that can't dim gets only on", "4", C::brightness, R"({"state":{"on":false}})",
         0.5, "lights/4/state", Json{{"transitiontime", 1}, {"on", true}}},
    };
    for (const auto& c : cases) {
        Reports reports;
        auto target = make(c.parameter, c.control, reports);
        target->start();
        const std::string getPath = std::string(c.path).substr(0, std::string(c.path).rfind('/'));
        if (*c.polled) answer(getPath, c.polled, "GET");
        target->encoderChanged(c.position);
        ASSERT_FALSE(putBodies(c.path).empty()) << c.name;
        EXPECT_EQ(putBodies(c.path).back(), c.body) << c.name;
        target->stop();
        scheduler.advance(5);
    }
}

TEST_F(HueLightTargetTests, ALightThatCantDimSendsNothingWhenOnIsNotDue) {
    Reports reports;
    auto target = make("4", C::brightness, reports);
    target->start();
    answer("lights/4", R"({"name":"Porch","state":{"on":true}})", "GET");
    target->encoderChanged(0.5);
    EXPECT_EQ(putBodies("lights/4/state").back(), (Json{{"transitiontime", 1}, {"on", true}}));
    answer("lights/4/state", "[]");
    scheduler.advance(0.1);
    target->encoderChanged(0.7);
    EXPECT_EQ(putBodies("lights/4/state").size(), 1u) << "a body of only transitiontime";
}

TEST_F(HueLightTargetTests, TemperatureTurnsShowTheirWhiteOnTheLed) {
    Reports reports;
    auto target = make("2", C::temperature, reports);
    target->encoderChanged(0.5);
    ASSERT_TRUE(reports.colors.back());
    EXPECT_NEAR(*reports.colors.back(), 0.0983, 0.0001);
    EXPECT_EQ(reports.texts.back(), "3050 K");
}

TEST_F(HueLightTargetTests, ModeAndValueTexts) {
    struct Case {
        const char* name;
        HueControl control;
        const char* state;
        std::optional<std::string> text;
        std::optional<std::string> reason;
    };
    const Case cases[] = {
        {"temperature at 370 mirek", C::temperature, R"({"on":true,"ct":370,"colormode":"ct"})",
         "2700 K", std::nullopt},
        {"temperature at 153 mirek", C::temperature, R"({"on":true,"ct":153,"colormode":"ct"})",
         "6550 K", std::nullopt},
        {"temperature on a colour", C::temperature,
         R"({"on":true,"hue":100,"sat":200,"colormode":"xy"})", "Color",
         "The light is showing a color: turn to make it white"},
        {"brightness, white", C::brightness,
         R"({"on":true,"bri":191,"hue":100,"ct":300,"colormode":"ct"})", "75% \u00B7 White",
         std::nullopt},
        {"brightness, off", C::brightness,
         R"({"on":false,"bri":191,"hue":100,"ct":300,"colormode":"ct"})", "Off", std::nullopt},
        {"brightness, colour", C::brightness,
         R"({"on":true,"bri":254,"hue":100,"sat":200,"colormode":"hs"})", "100% \u00B7 Color",
         std::nullopt},
        {"brightness, never a hue", C::brightness, R"({"on":true,"bri":191,"colormode":"ct"})",
         std::nullopt, std::nullopt},
        {"colour on a white light", C::color, R"({"on":true,"hue":10,"ct":300,"colormode":"ct"})",
         "White", "The light is white: turn to give it a color"},
        {"saturation on a colour", C::saturation,
         R"({"on":true,"hue":10,"sat":100,"colormode":"hs"})", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        Reports reports;
        auto target = make("2", c.control, reports);
        target->start();
        answer("lights/2", std::string(R"({"name":"Globe","state":)") + c.state + "}", "GET");
        ASSERT_FALSE(reports.texts.empty()) << c.name;
        EXPECT_EQ(reports.texts.back(), c.text) << c.name;
        EXPECT_EQ(reports.reasons.back(), c.reason) << c.name;
        EXPECT_EQ(reports.statuses.back(), TargetStatus::info("Hue: Globe")) << c.name;
        target->stop();
        scheduler.advance(5);
    }
}

TEST_F(HueLightTargetTests, PolledStateMovesTheRingAndLed) {
    Reports reports;
    auto target = make("2", C::color, reports);
    target->start();
    answer("lights/2", R"({"state":{"on":true,"bri":100,"hue":16384,"sat":200,"colormode":"hs"}})",
           "GET");
    EXPECT_EQ(reports.statuses.back(), TargetStatus::info("Hue connected"));
    EXPECT_EQ(reports.indicator, (std::vector<bool>{true}));
    ASSERT_EQ(reports.ring.size(), 1u);
    EXPECT_NEAR(reports.ring[0], 0.25, 0.0001);
    ASSERT_TRUE(reports.colors.back());
    EXPECT_NEAR(*reports.colors.back(), 0.25, 0.0001);

    scheduler.advance(3);
    answer("lights/2", R"({"state":{"on":true,"hue":16384,"sat":30,"colormode":"hs"}})", "GET");
    EXPECT_EQ(reports.colors.back(), std::nullopt) << "too pale for a colour";
}

TEST_F(HueLightTargetTests, PollRepliesInsideTheEchoWindowAreDropped) {
    struct Case {
        const char* parameter;
        const char* path;
        double replyAfter;
        bool applied;
    };
    const Case cases[] = {
        {"2", "lights/2", 1.0, false},
        {"2", "lights/2", 2.0, true},
        {"group:4", "groups/4", 2.0, false},
        {"group:4", "groups/4", 2.6, true},
    };
    for (const auto& c : cases) {
        Reports reports;
        auto target = make(c.parameter, C::brightness, reports);
        target->start();
        scheduler.advance(3.0);  // a timer poll starts
        target->pushChanged(true);
        const std::size_t statuses = reports.statuses.size();
        scheduler.advance(c.replyAfter);
        answer(c.path, R"({"name":"Desk","state":{"on":false,"any_on":false},"action":{"bri":10}})",
               "GET");
        const std::string name =
            std::string(c.parameter) + " after " + std::to_string(c.replyAfter);
        EXPECT_EQ(reports.statuses.size() > statuses, c.applied) << name;
        EXPECT_EQ(reports.indicator.back(), !c.applied) << name;
        target->stop();
        scheduler.advance(5);
    }
}

TEST_F(HueLightTargetTests, PollingFollowsTheEventStreamsConnection) {
    Reports reports;
    auto target = make("2", C::brightness, reports);
    target->start();
    answer("lights/2", R"({"state":{"on":true}})", "GET");
    const auto gets = [&] {
        int count = 0;
        for (std::size_t i = 0; i < http.count(); ++i) {
            count += http.exchange(i).request.method == "GET" && !http.exchange(i).isEventStream;
        }
        return count;
    };
    scheduler.advance(3);
    EXPECT_EQ(gets(), 2) << "every 3 s while the stream is down";
    answer("lights/2", R"({"state":{"on":true}})", "GET");
    http.startStream(static_cast<std::size_t>(streamIndex()), 200);
    scheduler.advance(59);
    EXPECT_EQ(gets(), 2) << "once a minute while it is up";
    scheduler.advance(1);
    EXPECT_EQ(gets(), 3);
    answer("lights/2", R"({"state":{"on":true}})", "GET");
    http.endStream(static_cast<std::size_t>(streamIndex()));
    scheduler.advance(0.1);  // read spacing
    EXPECT_EQ(gets(), 4) << "a disconnection polls at once";
}

TEST_F(HueLightTargetTests, PollFailuresReportTheirReason) {
    Reports reports;
    auto target = make("2", C::brightness, reports);
    target->start();
    http.respond(static_cast<std::size_t>(find("lights/2", "GET")), 200,
                 R"([{"error":{"type":1,"description":"unauthorized user"}}])");
    EXPECT_EQ(reports.statuses.back(), TargetStatus::error(HueLightTarget::kKeyRefused));

    NetworkSettings badHost = test::pairedHueBridge();
    badHost.hueBridgeHost = "bad host/";
    Reports other;
    auto unreachable = make("2", C::brightness, other, badHost);
    unreachable->start();
    EXPECT_EQ(other.statuses.back(), TargetStatus::error("Hue: Bad bridge address"));
}

TEST_F(HueLightTargetTests, ColourPointsFromTheStream) {
    EXPECT_EQ(HueLightTarget::hueAndSaturation(0.3127, 0.3290), std::make_pair(33614, 22));
    EXPECT_EQ(HueLightTarget::hueAndSaturation(0.675, 0.322), std::make_pair(607, 254));
    EXPECT_EQ(HueLightTarget::hueAndSaturation(0.3, 0), std::make_pair(0, 0));

    Reports reports;
    auto target = make("2", C::saturation, reports);
    target->start();
    event(R"({"id_v1":"/lights/2","color":{"xy":{"x":0.3127,"y":0.3290}}})");
    EXPECT_EQ(reports.colors.back(), std::nullopt);
    ASSERT_FALSE(reports.ring.empty());
    EXPECT_NEAR(reports.ring.back(), 22.0 / 254, 1e-9);
    event(R"({"id_v1":"/lights/2","color":{"xy":{"x":0.675,"y":0.322}}})");
    ASSERT_TRUE(reports.colors.back());
    EXPECT_NEAR(*reports.colors.back(), 607.0 / 65535, 1e-9);
    event(R"({"id_v1":"/lights/2","color_temperature":{"mirek":370,"mirek_valid":true}})");
    ASSERT_TRUE(reports.colors.back());
    EXPECT_NEAR(*reports.colors.back(), HueLightTarget::temperatureHue(370), 1e-9);
}

TEST_F(HueLightTargetTests, StreamUpdatesInsideTheEchoWindowAreDropped) {
    Reports reports;
    auto target = make("2", C::brightness, reports);
    target->start();
    target->pushChanged(true);
    scheduler.advance(1.5);
    event(R"({"id_v1":"/lights/2","on":{"on":false}})");
    EXPECT_EQ(reports.indicator, (std::vector<bool>{true}));
    scheduler.advance(0.01);
    event(R"({"id_v1":"/lights/2","on":{"on":false},"dimming":{"brightness":50}})");
    EXPECT_EQ(reports.indicator, (std::vector<bool>{true, false}));
    EXPECT_EQ(reports.ring, (std::vector<double>{0.0})) << "an off light's ring sits at 0";
}

TEST_F(HueLightTargetTests, AnotherTargetsColourOutranksTheStreamForThreeSeconds) {
    Reports turning;
    Reports watching;
    auto colour = make("2", C::color, turning);
    auto brightness = make("2", C::brightness, watching);
    colour->start();
    brightness->start();
    colour->encoderChanged(0.5);
    ASSERT_EQ(watching.colors.size(), 1u);
    EXPECT_EQ(watching.colors[0], 0.5) << "told at once through the queue";
    EXPECT_EQ(turning.colors, (std::vector<std::optional<double>>{0.5}))
        << "the turning target told itself once, not again through the queue";

    scheduler.advance(2);
    event(R"({"id_v1":"/lights/2","on":{"on":true},"dimming":{"brightness":40},
              "color":{"xy":{"x":0.675,"y":0.322}}})");
    EXPECT_EQ(watching.colors.size(), 1u) << "the colour part is ignored";
    ASSERT_FALSE(watching.indicator.empty());
    EXPECT_EQ(watching.indicator.back(), true);
    ASSERT_FALSE(watching.ring.empty());
    EXPECT_NEAR(watching.ring.back(), 0.4, 1e-9);
    scheduler.advance(1);
    event(R"({"id_v1":"/lights/2","color":{"xy":{"x":0.675,"y":0.322}}})");
    EXPECT_EQ(watching.colors.size(), 2u) << "3 s later the bridge's colour counts again";
}

TEST_F(HueLightTargetTests, AGroupTakesItsColourFromItsMemberLights) {
    Reports reports;
    auto room = make("group:4", C::brightness, reports);
    room->start();
    answer("groups/4",
           R"({"name":"Office","lights":["1","3"],"state":{"any_on":true},"action":{"bri":100}})",
           "GET");
    const std::size_t colors = reports.colors.size();
    const std::size_t rings = reports.ring.size();
    event(R"({"id_v1":"/groups/4","on":{"on":true},"dimming":{"brightness":20},
              "color":{"xy":{"x":0.675,"y":0.322}}})");
    EXPECT_EQ(reports.colors.size(), colors) << "the group's own update has no colour";
    EXPECT_EQ(reports.ring.size(), rings + 1);
    event(R"({"id_v1":"/lights/3","on":{"on":false},"dimming":{"brightness":90},
              "color":{"xy":{"x":0.675,"y":0.322}}})");
    ASSERT_EQ(reports.colors.size(), colors + 1);
    EXPECT_NEAR(*reports.colors.back(), 607.0 / 65535, 1e-9);
    EXPECT_EQ(reports.ring.size(), rings + 1) << "a member's brightness is not the group's";
    EXPECT_EQ(reports.indicator.back(), true) << "nor its on state";

    // A colour turned on the group reaches the targets of its member lights.
    Reports member;
    auto light = make("3", C::brightness, member);
    light->start();
    auto colour = make("group:4", C::color, reports);
    colour->start();
    scheduler.advance(0.2);  // reads of one bridge start 0.1 s apart
    answer("groups/4", R"({"lights":["3"],"state":{"any_on":true},"action":{}})", "GET");
    scheduler.advance(3);
    colour->encoderChanged(0.75);
    ASSERT_FALSE(member.colors.empty());
    EXPECT_EQ(member.colors.back(), 0.75);
}

TEST_F(HueLightTargetTests, AStoppedTargetSendsAndFollowsNothing) {
    Reports reports;
    Reports others;
    auto target = make("2", C::color, reports);
    auto other = make("2", C::color, others);
    target->start();
    other->start();
    target->encoderChanged(0.1);
    target->encoderChanged(0.2);  // pending behind the first
    const std::size_t puts = putBodies("lights/2/state").size();
    target->stop();
    answer("lights/2/state", "[]");
    scheduler.advance(1);
    EXPECT_EQ(putBodies("lights/2/state").size(), puts) << "the pending command is dropped";

    const Reports before = reports;
    other->encoderChanged(0.9);
    scheduler.advance(5);
    event(R"({"id_v1":"/lights/2","on":{"on":false},"color":{"xy":{"x":0.675,"y":0.322}}})");
    EXPECT_EQ(reports.colors, before.colors);
    EXPECT_EQ(reports.indicator, before.indicator);
    EXPECT_EQ(reports.ring, before.ring);
    EXPECT_EQ(others.indicator.back(), false) << "the running target still follows";
    other->stop();
    EXPECT_EQ(streamIndex(), -1) << "the last listener left, so the stream closed";
}

TEST_F(HueLightTargetTests, AFastTurnSendsTheFirstAndTheLastValue) {
    Reports reports;
    auto target = make("2", C::brightness, reports);
    for (int step = 1; step <= 20; ++step) target->encoderChanged(step / 20.0);
    ASSERT_EQ(putBodies("lights/2/state").size(), 1u);
    scheduler.advance(0.05);
    answer("lights/2/state", "[]");
    scheduler.advance(0.099);
    EXPECT_EQ(putBodies("lights/2/state").size(), 1u);
    scheduler.advance(0.001);
    ASSERT_EQ(putBodies("lights/2/state").size(), 2u);
    EXPECT_EQ(putBodies("lights/2/state").back(), (Json{{"transitiontime", 1}, {"bri", 254}}));
}

TEST_F(HueLightTargetTests, RecallSwitchesOffTurnsOrSwitchesOn) {
    Reports reports;
    auto target = make("group:1", C::brightness, reports);
    target->recall(0.5, false);
    EXPECT_EQ(putBodies("groups/1/action").back(), (Json{{"transitiontime", 8}, {"on", false}}));
    answer("groups/1/action", "[]");
    scheduler.advance(1);
    target->recall(0.5, true);
    EXPECT_EQ(putBodies("groups/1/action").back(),
              (Json{{"transitiontime", 8}, {"on", true}, {"bri", 127}}));
    answer("groups/1/action", "[]");
    scheduler.advance(1);
    target->recall(std::nullopt, true);
    EXPECT_EQ(putBodies("groups/1/action").size(), 2u) << "already on";
    target->recall(std::nullopt, std::nullopt);
    EXPECT_EQ(putBodies("groups/1/action").size(), 2u);
    EXPECT_EQ(reports.indicator, (std::vector<bool>{false, true}));
}

TEST_F(HueLightTargetTests, ABridgeWithAnotherCertificateNeverReceivesTheKey) {
    Reports reports;
    auto target = make("2", C::brightness, reports);
    target->start();
    const auto poll = static_cast<std::size_t>(find("lights/2", "GET"));
    EXPECT_FALSE(http.presentCertificate(poll, PeerCertificate{"beef", "001788fffe123456"}));
    EXPECT_FALSE(http.exchange(poll).delivered);
    const auto stream = static_cast<std::size_t>(streamIndex());
    EXPECT_FALSE(http.presentCertificate(stream, PeerCertificate{"beef", "001788fffe123456"}));
    EXPECT_FALSE(http.exchange(stream).delivered);
}

}  // namespace
}  // namespace veldrin::hue_light_target_tests
