#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineMeters.h"
#include "VeldrinCore/Engine/EngineTurns.h"

namespace veldrin::test::engine_meter_view_tests {
namespace {

using Calls = std::vector<std::string>;

constexpr const char* kChannel = "/devices/0/inputs/2";

// An OBS input on slot 3 and a UA Console channel on slot 2, targets built and settled.
struct MeterViewFixture {
    EngineFixture f;
    ControlEngine* engine = nullptr;
    int activities = 0;
    Connection activityConnection;

    MeterViewFixture() {
        f.targets.make = [](const EncoderMapping&) {
            return std::make_shared<RecordingReportingTarget>();
        };
        AppConfig config;
        config.mappings[3].kind = TargetKind::obs;
        config.mappings[3].obsInput = "Mic";
        config.mappings[2].kind = TargetKind::uaConsole;
        config.mappings[2].parameter = kChannel;
        engine = &f.make(config);
        f.scheduler.advance(1.0);
        f.driver->clearCalls();
        f.meterSources.calls.clear();
        f.uaMixer.calls.clear();
        activityConnection = engine->activityChanges.connect([this](const auto&) { ++activities; });
    }

    void setView(bool on) { engine->banks().setMeterView(on); }
    EngineTurns& turns() { return engine->turns(); }
    EngineMeters& meters() { return engine->meters(); }
    const LayerFeedback& layerFeedback() const { return engine->layerFeedback(); }
    Calls calls() { return f.driver->takeCalls(); }
    static std::string meterPath(int i) {
        return std::string(kChannel) + "/meters/" + std::to_string(i) + "/MeterLevel";
    }
};

TEST(EngineMeterView, SwitchingOnTwiceSubscribesOnceAndOffWhenOffDoesNothing) {
    MeterViewFixture x;
    x.setView(true);
    x.setView(true);
    EXPECT_EQ(x.f.meterSources.calls, Calls{"subscribe obs:Mic"});
    EXPECT_EQ(x.f.uaMixer.calls,
              (Calls{"subscribe " + x.meterPath(0), "subscribe " + x.meterPath(1)}));
    EXPECT_EQ(x.meters().meteredChannels(),
              (std::map<int, std::string>{{2, kChannel}, {3, "obs:Mic"}}));
    EXPECT_EQ(x.activities, 1);

    x.setView(false);
    EXPECT_EQ(x.f.meterSources.subscriberCount(), 0u);
    EXPECT_EQ(x.f.uaMixer.subscriberCount(), 0u);
    EXPECT_TRUE(x.meters().meteredChannels().empty());
    EXPECT_EQ(x.activities, 2);
    x.f.driver->clearCalls();
    x.setView(false);
    EXPECT_EQ(x.activities, 2);
    EXPECT_EQ(x.calls(), Calls{});
}

TEST(EngineMeterView, TheAppControlsAreLitBeforeTheSwitchIsReported) {
    MeterViewFixture x;
    x.engine->modifyConfig([](AppConfig& config) {
        EncoderMapping mapping = config.mapping(5);
        mapping.kind = TargetKind::app;
        mapping.appPress = AppPress::toggleMeterView;
        config.setMapping(mapping);
    });
    x.f.scheduler.advance(1.0);
    // What a follower of the activity stream finds when the switch is reported.
    std::vector<std::string> seen;
    const Connection watching = x.engine->activityChanges.connect([&](const auto&) {
        const auto sent = x.f.driver->calls();
        const bool lightSent = std::any_of(sent.begin(), sent.end(), [](const std::string& call) {
            return call.starts_with("switchLED 5 ") || call == "dimSwitchLED 5";
        });
        seen.push_back(std::string(x.layerFeedback().indicator(5) == true ? "lit" : "dark") +
                       (lightSent ? ", light sent" : ", no light sent"));
    });
    for (const bool on : {true, false}) {
        x.f.driver->clearCalls();
        x.setView(on);
    }
    EXPECT_EQ(seen, (Calls{"lit, light sent", "dark, light sent"}));
}

TEST(EngineMeterView, AUAChannelShowsItsLouderMeterOnTheRing) {
    MeterViewFixture x;
    x.setView(true);
    x.calls();
    struct Step {
        int meter;
        double decibels;
        Calls sent;
    };
    const Step steps[] = {
        {0, -38.5, {"ring 2 64 active", "meterLevel 2 64"}},  // one path alone counts
        {1, 0, {"ring 2 127 active", "meterLevel 2 127"}},
        {1, -100, {"ring 2 64 active", "meterLevel 2 64"}},
        {0, -77, {"ring 2 0 active", "meterLevel 2 0"}},
        {0, -90, {}},  // the same ring value again
        {1, 3, {"ring 2 127 active", "meterLevel 2 127"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.meter) + " " + std::to_string(s.decibels));
        x.f.uaMixer.report(x.meterPath(s.meter), s.decibels);
        EXPECT_EQ(x.calls(), s.sent);
    }
    x.f.uaMixer.report(x.meterPath(0), "silence");  // not a number
    EXPECT_EQ(x.calls(), Calls{});
}

TEST(EngineMeterView, TwoLevelSourcesShowTheLargerAndRepeatsSendNothing) {
    MeterViewFixture x;
    x.setView(true);
    x.calls();
    x.f.meterSources.level("obs:Mic", 0.2, 0.6);
    EXPECT_EQ(x.calls(), (Calls{"ring 3 76 active", "meterLevel 3 76"}));
    EXPECT_EQ(x.meters().meterValue(3), 76);
    x.f.meterSources.level("obs:Mic", 0.6, 0.2);
    EXPECT_EQ(x.calls(), Calls{});

    // A turn of the metered control leaves its target alone and puts the meter back.
    const auto target = x.f.targets.last<RecordingReportingTarget>(3);
    const auto targetCalls = target->calls().size();
    x.f.driver->send(ControllerEvent::Turned{3, 10});
    EXPECT_EQ(target->calls().size(), targetCalls);
    EXPECT_EQ(x.calls(), Calls{"ring 3 76 active"});
}

TEST(EngineMeterView, StoppingPutsTheStoredValueBackAndSmoothsFromTheMeterValue) {
    MeterViewFixture x;
    x.f.targets.last(3)->fireExternalChange(100.0 / 127);
    x.setView(true);
    x.f.meterSources.level("obs:Mic", 0.6);
    const auto handlers = x.f.meterSources.subscribers;
    x.calls();

    x.setView(false);
    EXPECT_EQ(x.calls(),
              (Calls{"ring 2 0 active", "meterLevel 2 -", "ring 3 100 active", "meterLevel 3 -"}));
    EXPECT_EQ(x.meters().meterValue(3), std::nullopt);
    ASSERT_TRUE(x.turns().settling(3));
    const auto settling = *x.turns().settling(3);
    EXPECT_EQ(settling.frames.lastRaw, 76);
    EXPECT_EQ(settling.frames.pendingMoves, std::vector<double>{100});
    EXPECT_DOUBLE_EQ(settling.until, x.f.scheduler.now() + 2.0);
    // A slot whose source never reported gets its stored value back too.
    EXPECT_TRUE(x.turns().settling(2));

    // A late level of the old subscription is ignored.
    for (const auto& [id, subscriber] : handlers) subscriber.second(1, 1);
    EXPECT_EQ(x.meters().meterValue(3), std::nullopt);
    x.f.scheduler.advance(0.1);
    EXPECT_EQ(x.calls(), (Calls{"ring 2 0 active", "ring 3 100 active"}));
}

TEST(EngineMeterView, DuringTheLEDTestLevelsAreOnlyRecorded) {
    MeterViewFixture x;
    x.setView(true);
    x.engine->setLEDTestEnabled(true);
    x.calls();
    x.f.meterSources.level("obs:Mic", 0.6);
    EXPECT_EQ(x.meters().meterValue(3), 76);
    x.setView(false);
    EXPECT_EQ(x.meters().meterValue(3), std::nullopt);
    EXPECT_FALSE(x.turns().settling(3));
    // The LED test animates the rings itself; the meters sent nothing of their own.
    for (const auto& call : x.calls()) {
        EXPECT_EQ(call.find("meterLevel"), std::string::npos) << call;
        EXPECT_NE(call, "ring 3 76 active");
    }
}

TEST(EngineMeterView, SourceChangesRestartAnOpenView) {
    MeterViewFixture x;
    x.engine->meters().meterSourcesChanged();
    EXPECT_EQ(x.f.meterSources.calls, Calls{});
    EXPECT_TRUE(x.engine->meters().hasMeterableControls());

    x.setView(true);
    x.f.meterSources.calls.clear();
    x.engine->meters().meterSourcesChanged();
    EXPECT_EQ(x.f.meterSources.calls, (Calls{"unsubscribe obs:Mic", "subscribe obs:Mic"}));
    EXPECT_TRUE(x.engine->banks().isMeterView());
}

}  // namespace
}  // namespace veldrin::test::engine_meter_view_tests
