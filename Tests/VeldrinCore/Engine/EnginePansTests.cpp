#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "VeldrinCore/Engine/EnginePans.h"

namespace veldrin::test::engine_pans_tests {
namespace {

using Calls = std::vector<std::string>;
using Source = EnginePans::SecondSource;

constexpr const char* kChannel = "/devices/0/inputs/2";

// A connected controller with screens: a UA Console level knob on slot 2 and an OBS control
// with a Shift layer on slot 3, targets built and settled.
struct PansFixture {
    EngineFixture f;
    ControlEngine* engine = nullptr;

    PansFixture() {
        f.targets.make = [](const EncoderMapping&) {
            return std::make_shared<RecordingReportingTarget>();
        };
        AppConfig config;
        config.mappings[2].kind = TargetKind::uaConsole;
        config.mappings[2].parameter = kChannel;
        config.mappings[2].uaTurn = "Gain";
        config.mappings[3].kind = TargetKind::obs;
        config.shiftMappings[3].kind = TargetKind::obs;
        engine = &f.make(config);
        f.driver->showsMetersValue = true;
        f.driver->send(
            ControllerEvent::ConnectionChanged{MIDIConnectionState::connected("a", "b")});
        f.scheduler.advance(1.0);
        f.driver->clearCalls();
        f.uaMixer.calls.clear();
    }

    EnginePans& pans() { return engine->pans(); }
    const LayerFeedback& layerFeedback() const { return engine->layerFeedback(); }
    const PanState& pan() const { return *engine->pans().pan(2); }
    // The driver's second values only.
    Calls seconds() {
        Calls seconds;
        for (const auto& call : f.driver->takeCalls()) {
            if (call.starts_with("secondValue")) seconds.push_back(call);
        }
        return seconds;
    }
    // The mixer calls about pans (the channel's meters are followed too).
    Calls panCalls() {
        Calls calls;
        for (const auto& call : f.uaMixer.calls) {
            if (call.find("/meters/") == std::string::npos) calls.push_back(call);
        }
        f.uaMixer.calls.clear();
        return calls;
    }
    void report(const std::string& property, const Json& value) {
        f.uaMixer.report(std::string(kChannel) + "/" + property, value);
    }
    void step(double delta) { f.driver->send(ControllerEvent::SteppedSecond{2, delta}); }
    void stereo(double left, double right) {
        report("Stereo", true);
        report("Pan", left);
        report("Pan2", right);
        seconds();
    }
};

TEST(EnginePans, TheSecondSourceFollowsThePanDisplayAndTheLayers) {
    PansFixture x;
    struct Case {
        const char* name;
        PanDisplay display;
        bool shiftLayer;
        const char* uaTurn;
        bool locked;
        std::optional<Source> source;
    };
    const Case cases[] = {
        {"automatic with Shift layer", PanDisplay::automatic, true, "Gain", false,
         Source::shiftLayer},
        {"automatic without", PanDisplay::automatic, false, "Gain", false, Source::channelPan},
        {"Shift layer without one", PanDisplay::shiftLayer, false, "Gain", false, std::nullopt},
        {"Shift layer", PanDisplay::shiftLayer, true, "Gain", false, Source::shiftLayer},
        {"channel pan", PanDisplay::channelPan, true, "Gain", false, Source::channelPan},
        {"channel pan of a pan knob", PanDisplay::channelPan, false, "Pan", false, std::nullopt},
        {"channel pan of a second pan knob", PanDisplay::channelPan, false, "Pan2", false,
         std::nullopt},
        {"nothing", PanDisplay::nothing, true, "Gain", false, std::nullopt},
        {"locked", PanDisplay::automatic, false, "Gain", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        x.engine->modifyConfig([&](AppConfig& config) {
            auto& main = config.mappings[2];
            main.panDisplay = c.display;
            main.uaTurn = c.uaTurn;
            main.isLocked = c.locked;
            config.shiftMappings[2].kind = c.shiftLayer ? TargetKind::obs : TargetKind::none;
        });
        EXPECT_EQ(x.pans().secondSource(2), c.source);
    }
}

TEST(EnginePans, AMonoChannelsPanReadsAsTextAndPosition) {
    PansFixture x;
    EXPECT_EQ(x.engine->pans().panChannels(), (std::map<int, std::string>{{2, kChannel}}));
    EXPECT_EQ(x.pans().secondValue(2), std::nullopt);  // nothing reported yet
    struct Case {
        Json pan;
        const char* shown;
    };
    const Case cases[] = {
        {-0.25, "secondValue 2 48 L 25"}, {0, "secondValue 2 64 C"},
        {1, "secondValue 2 127 R 100"},   {1.5, "secondValue 2 127 R 100"},
        {-1, "secondValue 2 0 L 100"},    {0.004, "secondValue 2 64 C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pan.dump());
        x.report("Pan", c.pan);
        EXPECT_EQ(x.seconds(), Calls{c.shown});
    }
    x.report("Pan", "left");  // not a number
    EXPECT_EQ(x.seconds(), Calls{});
}

TEST(EnginePans, AStereoPairShowsItsCentre) {
    PansFixture x;
    x.stereo(-0.5, 0.5);
    EXPECT_EQ(x.pans().secondValue(2), (SecondValue{64, "C"}));
    x.report("Pan2", 0.9);
    EXPECT_EQ(x.seconds(), Calls{"secondValue 2 76 R 20"});
}

TEST(EnginePans, StereoStepsMoveThePairAndKeepItsWidth) {
    PansFixture x;
    x.stereo(-0.5, 0.5);
    x.panCalls();

    x.step(6.35);
    EXPECT_NEAR(*x.pan().left, -0.4, 1e-12);
    EXPECT_NEAR(*x.pan().right, 0.6, 1e-12);
    EXPECT_EQ(x.seconds(), Calls{"secondValue 2 70 R 10"});
    ASSERT_EQ(x.f.uaMixer.sets.size(), 2u);
    EXPECT_EQ(x.f.uaMixer.sets[0].path, std::string(kChannel) + "/Pan");
    EXPECT_EQ(x.f.uaMixer.sets[1].path, std::string(kChannel) + "/Pan2");
    EXPECT_EQ(*x.engine->touchedSlot(), 2);

    x.step(-6.35);
    x.step(63.5);  // the right side stops at the end; the width stays
    EXPECT_EQ(x.pan().left, 0.5);
    EXPECT_EQ(x.pan().right, 1.0);
    EXPECT_EQ(x.pan().width, 0.5);
    x.step(-63.5);
    EXPECT_EQ(x.pan().left, -0.5);
    EXPECT_EQ(x.pan().right, 0.5);
    x.step(1000);  // the centre stops at the end too
    EXPECT_EQ(x.pan().position, 1.0);
}

TEST(EnginePans, AMonoStepSetsOnlyThePan) {
    PansFixture x;
    x.report("Pan", 0.0);
    x.panCalls();
    x.seconds();
    x.step(-15.875);
    EXPECT_EQ(x.panCalls(), Calls{"set /devices/0/inputs/2/Pan -0.25"});
    EXPECT_EQ(x.seconds(), Calls{"secondValue 2 48 L 25"});
    EXPECT_EQ(x.pan().sent, (PanState::Pair{-0.25, 0}));
}

TEST(EnginePans, ReportsJustAfterAStepAreItsEchoAndLaterOnesCheckIt) {
    PansFixture x;
    x.stereo(-0.5, 0.5);
    x.step(6.35);
    x.seconds();

    x.f.scheduler.advance(0.3);
    x.report("Pan", -0.2);  // the mixer's echo window
    EXPECT_NEAR(*x.pan().left, -0.4, 1e-12);
    EXPECT_EQ(x.seconds(), Calls{});

    x.f.scheduler.advance(0.7);
    x.report("Pan", -0.4);
    x.report("Pan2", 0.604);  // within the tolerance
    EXPECT_TRUE(x.pan().position.has_value());
    EXPECT_TRUE(x.pan().width.has_value());
    x.report("Pan2", 0.61);  // someone else moved it
    EXPECT_EQ(x.pan().position, std::nullopt);
    EXPECT_EQ(x.pan().width, std::nullopt);
    EXPECT_EQ(x.pan().sent, std::nullopt);
    EXPECT_EQ(x.pan().right, 0.61);
}

TEST(EnginePans, TheOtherLayersValueIsTheSecondValue) {
    PansFixture x;
    EXPECT_EQ(x.pans().secondValue(3), std::nullopt);  // nothing reported yet
    const auto other = x.f.targets.last<RecordingReportingTarget>(259);
    ASSERT_TRUE(other);
    for (const auto& [value, text] : {std::pair{127, "100%"}, {64, "50%"}, {0, "0%"}}) {
        other->fireExternalChange(value / 127.0);
        EXPECT_EQ(x.pans().secondValue(3), (SecondValue{static_cast<std::uint8_t>(value), text}));
    }
    other->fireValueText("-6 dB");
    EXPECT_EQ(x.pans().secondValue(3), (SecondValue{0, "-6 dB"}));

    // The second control steps the other layer and its target.
    other->fireValueText(std::nullopt);
    x.f.driver->clearCalls();
    x.f.driver->send(ControllerEvent::SteppedSecond{3, 10});
    EXPECT_EQ(x.layerFeedback().value(259), 10);
    EXPECT_FALSE(x.f.targets.last<RecordingReportingTarget>(259)->calls().empty());
    EXPECT_EQ(x.seconds(), Calls{"secondValue 3 10 8%"});
}

TEST(EnginePans, ThePanSubscriptionsAreReplacedOnlyWhenTheChannelsChange) {
    PansFixture x;
    x.pans().updatePanChannels();
    x.engine->modifyConfig([](AppConfig& c) { c.mappings[2].name = "Vocal"; });
    EXPECT_EQ(x.panCalls(), Calls{});

    const auto oldHandlers = x.f.uaMixer.subscribers;
    x.engine->modifyConfig([](AppConfig& c) { c.mappings[2].parameter = "/devices/0/inputs/5"; });
    EXPECT_EQ(
        x.panCalls(),
        (Calls{"unsubscribe /devices/0/inputs/2/Pan", "unsubscribe /devices/0/inputs/2/Pan2",
               "unsubscribe /devices/0/inputs/2/Stereo", "subscribe /devices/0/inputs/5/Pan",
               "subscribe /devices/0/inputs/5/Pan2", "subscribe /devices/0/inputs/5/Stereo"}));
    x.seconds();
    // A late report for the old channel is ignored.
    for (const auto& [id, subscriber] : oldHandlers) {
        if (subscriber.path.ends_with("inputs/2/Pan")) subscriber.handler(Json(0.5));
    }
    EXPECT_EQ(x.pan().left, std::nullopt);
    EXPECT_EQ(x.seconds(), Calls{});

    // A controller without screens follows no pans.
    x.f.driver->showsMetersValue = false;
    x.pans().updatePanChannels();
    EXPECT_TRUE(x.engine->pans().panChannels().empty());
    EXPECT_EQ(x.f.uaMixer.subscriberCount(), 2u);  // the screen meters' two paths remain
}

TEST(EnginePans, AStepWithoutAShownPanOnlyMarksTheControl) {
    PansFixture x;
    x.step(10);  // "Pan" never reported
    EXPECT_EQ(*x.engine->touchedSlot(), 2);
    EXPECT_EQ(x.panCalls(), Calls{});
    EXPECT_EQ(x.seconds(), Calls{});
    x.f.driver->send(ControllerEvent::SteppedSecond{7, 10});  // no second source
    EXPECT_EQ(*x.engine->touchedSlot(), 7);
    EXPECT_EQ(x.seconds(), Calls{});
}

}  // namespace
}  // namespace veldrin::test::engine_pans_tests
