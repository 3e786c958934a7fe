#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "Support/FaderLayout.h"
#include "VeldrinCore/Drivers/Twister/TwisterColorWheel.h"
#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"
#include "VeldrinCore/Engine/EngineFeedback.h"

namespace veldrin::test::engine_feedback_tests {
namespace {

// Slot 3 with an OBS volume control on both layers (ids 3 and 259), built and settled; the
// main layer is shown.
struct FeedbackFixture {
    EngineFixture f;
    ControlEngine* engine = nullptr;

    explicit FeedbackFixture(ControllerLayout layout = ControllerLayout::twister(),
                             void (*adjust)(AppConfig&) = nullptr) {
        f.targets.make = [](const EncoderMapping&) {
            return std::make_shared<RecordingReportingTarget>();
        };
        AppConfig config;
        for (int id : {3, 259}) {
            EncoderMapping mapping = config.mapping(id);
            mapping.kind = TargetKind::obs;
            mapping.obsInput = "Mic";
            config.setMapping(mapping);
        }
        if (adjust) adjust(config);
        engine = &f.make(config, true, std::move(layout));
        f.scheduler.advance(1.0);
        f.driver->clearCalls();
    }

    EngineFeedback& feedback() { return engine->feedback(); }
    const LayerFeedback& layerFeedback() const { return engine->layerFeedback(); }
    // The controller reports its own settings, as after a reading.
    void readSettings(std::shared_ptr<const TwisterSettings> settings) {
        f.driver->send(ControllerEvent::SettingsRead{std::move(settings), 0});
        f.driver->clearCalls();
    }
    std::shared_ptr<RecordingReportingTarget> target(int id) {
        return f.targets.last<RecordingReportingTarget>(id);
    }
    std::vector<std::string> calls() { return f.driver->takeCalls(); }
    // Layer `id`'s target reports its state and colour (no state and no colour are where a
    // target starts); what the engine sends for the report is cleared.
    void report(int id, std::optional<bool> isOn, std::optional<double> hue = std::nullopt) {
        if (isOn) target(id)->fireIndicator(*isOn);
        if (hue) target(id)->fireColor(hue);
        f.driver->clearCalls();
    }
    void edit(int id, void (*change)(EncoderMapping&)) {
        engine->modifyConfig([&](AppConfig& config) {
            EncoderMapping mapping = config.mapping(id);
            change(mapping);
            config.setMapping(mapping);
        });
        f.scheduler.advance(1.0);
        f.driver->clearCalls();
    }
};

ControllerLayout otherModel() {
    ControllerLayout layout = ControllerLayout::twister();
    layout.configKey = "VeldrinCore.config.testModel.v1";
    return layout;
}

// --- Values -------------------------------------------------------------------------------

TEST(EngineFeedback, AReportSoonAfterAHandTurnOfTheSameLayerIsDropped) {
    FeedbackFixture x;
    x.f.driver->send(ControllerEvent::Turned{3, 30});
    x.calls();
    x.f.scheduler.advance(0.2);
    x.target(3)->fireExternalChange(0.5);
    EXPECT_EQ(x.layerFeedback().value(3), 30);
    EXPECT_TRUE(x.calls().empty());

    x.f.scheduler.advance(0.1);
    x.target(3)->fireExternalChange(0.5);
    EXPECT_EQ(x.layerFeedback().value(3), 64);
    EXPECT_TRUE(x.layerFeedback().isValueKnown(3));
    EXPECT_EQ(x.calls(), std::vector<std::string>{"ring 3 64 active"});

    // A hand on the other layer of the slot does not hold this one back.
    x.f.driver->send(ControllerEvent::TurnedShifted{3, 20});
    x.calls();
    x.target(3)->fireExternalChange(1.0);
    EXPECT_EQ(x.calls(), std::vector<std::string>{"ring 3 127 active"});
}

TEST(EngineFeedback, AKnownValueIsNotSentAgainAndAReportReleasesACaughtFader) {
    FeedbackFixture x(twisterWithFaders({3, 4}));
    auto& turns = x.engine->turns();
    // An unknown value: the faders take over at once.
    x.f.driver->send(ControllerEvent::Turned{3, 10});
    x.f.driver->send(ControllerEvent::Turned{4, 10});
    ASSERT_TRUE(turns.isFaderCaught(3));
    x.f.scheduler.advance(0.3);  // past the hand-turn guard
    x.calls();
    x.target(3)->fireExternalChange(0.0);  // a new value: stored and sent
    EXPECT_EQ(x.calls(), std::vector<std::string>{"ring 3 0 active"});
    EXPECT_FALSE(turns.isFaderCaught(3));
    EXPECT_TRUE(turns.isFaderCaught(4));
    x.target(3)->fireExternalChange(0.001);  // rounds to the same value
    x.target(3)->fireExternalChange(-1.0);
    EXPECT_TRUE(x.calls().empty());
}

TEST(EngineFeedback, AHueColourIgnoresStepsUnderTwoAroundTheCircle) {
    FeedbackFixture x(ControllerLayout::twister(), [](AppConfig& config) {
        EncoderMapping mapping = config.mapping(3);
        mapping.kind = TargetKind::hueLight;
        mapping.hueControl = HueControl::color;
        config.setMapping(mapping);
    });
    auto& target = *x.target(3);
    target.fireExternalChange(126.0 / 127);
    ASSERT_EQ(x.layerFeedback().value(3), 126);
    x.calls();

    const struct {
        int from;
        int to;
        bool sent;
    } cases[] = {{126, 0, false}, {126, 125, false}, {126, 2, true},
                 {2, 127, true},  {127, 1, false},   {1, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        // A report half the circle away first, so that the one for `from` is never a small step.
        target.fireExternalChange(((c.from + 64) % 128) / 127.0);
        target.fireExternalChange(c.from / 127.0);
        ASSERT_EQ(x.layerFeedback().value(3), c.from);
        x.calls();
        target.fireExternalChange(c.to / 127.0);
        EXPECT_EQ(x.layerFeedback().value(3), c.sent ? c.to : c.from);
        EXPECT_EQ(x.calls().size(), c.sent ? 1u : 0u);
    }

    // Brightness does not wrap: one step is a change.
    x.edit(3, [](EncoderMapping& m) { m.hueControl = HueControl::brightness; });
    x.target(3)->fireExternalChange(126.0 / 127);
    x.target(3)->fireExternalChange(125.0 / 127);
    EXPECT_EQ(x.layerFeedback().value(3), 125);
}

TEST(EngineFeedback, AHiddenLayersReportIsSentInactiveWithTheSecondValue) {
    FeedbackFixture x;
    x.target(259)->fireExternalChange(0.5);
    EXPECT_EQ(x.calls(), std::vector<std::string>{"ring 259 64 inactive"});
    x.f.driver->showsMetersValue = true;
    x.target(259)->fireExternalChange(1.0);
    EXPECT_EQ(x.calls(),
              (std::vector<std::string>{"secondValue 3 127 100%", "ring 259 127 inactive"}));
    x.target(3)->fireExternalChange(1.0);
    EXPECT_EQ(x.calls(), std::vector<std::string>{"ring 3 127 active"});
}

TEST(EngineFeedback, TheMeterViewAndTheLedTestKeepReportsOffTheRing) {
    FeedbackFixture x;
    x.engine->banks().setMeterView(true);
    ASSERT_TRUE(x.engine->meters().showsMeter(3));
    x.calls();
    x.target(3)->fireExternalChange(0.5);
    EXPECT_EQ(x.layerFeedback().value(3), 64);
    x.target(259)->fireExternalChange(0.5);
    EXPECT_EQ(x.calls(), std::vector<std::string>{"ring 259 64 inactive"});

    x.engine->banks().setMeterView(false);
    x.engine->setLEDTestEnabled(true);
    x.calls();
    x.target(3)->fireExternalChange(1.0);
    x.target(3)->fireIndicator(true);
    x.target(3)->fireColor(0.3);
    EXPECT_EQ(x.layerFeedback().value(3), 127);
    EXPECT_EQ(x.layerFeedback().indicator(3), true);
    EXPECT_TRUE(x.calls().empty());
}

TEST(EngineFeedback, ReportsForUnassignedOrOutsideLayersAreIgnored) {
    FeedbackFixture x;
    x.feedback().targetDidChange(10, 0.5);
    EXPECT_FALSE(x.layerFeedback().isValueKnown(10));
    for (int id : {-1, 512, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(id);
        x.feedback().targetDidChange(id, 0.5);
        x.feedback().targetIndicatorDidChange(id, true);
        x.feedback().targetColorDidChange(id, 0.5);
        x.feedback().targetAlertDidChange(id, true);
        x.feedback().targetSilencedDidChange(id, true);
        x.feedback().targetInactiveDidChange(id, "off");
    }
    EXPECT_TRUE(x.layerFeedback().alertingIDs().empty());
    EXPECT_TRUE(x.layerFeedback().silencedIDs().empty());
    EXPECT_TRUE(x.layerFeedback().inactiveReasons().empty());
    EXPECT_TRUE(x.calls().empty());
}

// --- Switch LEDs ----------------------------------------------------------------------------

TEST(EngineFeedback, TheSwitchLedFollowsStateIndicatorModeAndColours) {
    const int hueColor = TwisterColorWheel::value(0.5);
    const struct {
        std::string name;
        void (*change)(EncoderMapping&);
        std::optional<bool> isOn;
        std::optional<double> hue;
        std::vector<std::string> calls;
    } cases[] = {
        {"locked", [](EncoderMapping& m) { m.lock(); }, true, std::nullopt, {}},
        {"Twister's own light",
         [](EncoderMapping& m) { m.indicator = IndicatorMode::twister; },
         true,
         std::nullopt,
         {}},
        {"no state, off colour",
         [](EncoderMapping& m) { m.offColor = 5; },
         std::nullopt,
         std::nullopt,
         {"switchLED 3 5"}},
        {"no state, no off colour", [](EncoderMapping&) {}, std::nullopt, std::nullopt, {}},
        {"unassigned with an off colour",
         [](EncoderMapping& m) {
             m.kind = TargetKind::none;
             m.offColor = 7;
         },
         true,
         std::nullopt,
         {"switchLED 3 7"}},
        {"on", [](EncoderMapping& m) { m.onColor = 50; }, true, std::nullopt, {"switchLED 3 50"}},
        {"off", [](EncoderMapping& m) { m.offColor = 9; }, false, std::nullopt, {"switchLED 3 9"}},
        {"inverted on",
         [](EncoderMapping& m) {
             m.indicator = IndicatorMode::inverted;
             m.offColor = 9;
             m.onColor = 50;
         },
         true,
         std::nullopt,
         {"switchLED 3 9"}},
        {"inverted off",
         [](EncoderMapping& m) {
             m.indicator = IndicatorMode::inverted;
             m.offColor = 9;
             m.onColor = 50;
         },
         false,
         std::nullopt,
         {"switchLED 3 50"}},
        {"on without colour", [](EncoderMapping&) {}, true, std::nullopt, {"switchLED 3 127"}},
        {"off without colour", [](EncoderMapping&) {}, false, std::nullopt, {"switchLED 3 0"}},
        {"target hue replaces the on colour",
         [](EncoderMapping& m) { m.onColor = 50; },
         true,
         0.5,
         {"switchLED 3 " + std::to_string(hueColor)}},
        {"hue while off", [](EncoderMapping& m) { m.offColor = 9; }, false, 0.5, {"switchLED 3 9"}},
        {"on colour 200",
         [](EncoderMapping& m) { m.onColor = 200; },
         true,
         std::nullopt,
         {"switchLED 3 126"}},
        {"off colour -5",
         [](EncoderMapping& m) { m.offColor = -5; },
         false,
         std::nullopt,
         {"switchLED 3 1"}},
        {"off colour 0 dims",
         [](EncoderMapping& m) { m.offColor = 0; },
         false,
         std::nullopt,
         {"dimSwitchLED 3"}},
        {"on colour 0 dims",
         [](EncoderMapping& m) { m.onColor = 0; },
         true,
         std::nullopt,
         {"dimSwitchLED 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FeedbackFixture x;
        EncoderMapping mapping = x.engine->config().mapping(3);
        c.change(mapping);
        x.report(3, c.isOn, c.hue);
        x.feedback().sendIndicator(mapping);
        EXPECT_EQ(x.calls(), c.calls);
        // The hidden layer's light is never sent.
        EncoderMapping hidden = mapping;
        hidden.id = 259;
        x.report(259, c.isOn, c.hue);
        x.feedback().sendIndicator(hidden);
        EXPECT_TRUE(x.calls().empty());
    }
}

TwisterSettings::Knob knob(int activeColor, int inactiveColor) {
    return TwisterSettings::Knob{.hasDetent = false,
                                 .sensitivity = 1,
                                 .switchAction = TwisterSettings::SwitchAction(1),
                                 .switchChannel = 2,
                                 .switchNumber = 3,
                                 .encoderChannel = 1,
                                 .encoderNumber = 3,
                                 .encoderType = TwisterSettings::EncoderType(1),
                                 .activeColor = activeColor,
                                 .inactiveColor = inactiveColor,
                                 .detentColor = 63,
                                 .ringStyle = std::nullopt,
                                 .isSuperKnob = false,
                                 .shiftChannel = std::nullopt};
}

std::shared_ptr<const TwisterSettings> settingsWithKnob3(int activeColor, int inactiveColor) {
    auto settings = std::make_shared<TwisterSettings>();
    settings->knobs.resize(TwisterSettings::knobCount);
    settings->knobs[3] = knob(activeColor, inactiveColor);
    return settings;
}

TEST(EngineFeedback, AKnobsStoredBlackColourDecidesHowDarkAndPlainLitLook) {
    const struct {
        std::string name;
        int activeColor;
        int inactiveColor;
        std::optional<std::int64_t> configured;
        bool isOn;
        std::string call;
    } cases[] = {
        {"off colour 0, stored inactive colour black", 40, 0, 0, false, "switchLED 3 0"},
        {"off colour 0, stored inactive colour not black", 40, 20, 0, false, "dimSwitchLED 3"},
        {"on colour 0, stored active colour black", 0, 20, 0, true, "switchLED 3 127"},
        {"on colour 0, stored active colour not black", 40, 20, 0, true, "dimSwitchLED 3"},
        {"lit without colour, stored active colour black", 0, 20, std::nullopt, true,
         "switchLED 3 1"},
        {"lit without colour, stored active colour not black", 40, 0, std::nullopt, true,
         "switchLED 3 127"},
        {"unlit without colour, stored inactive colour black", 40, 0, std::nullopt, false,
         "switchLED 3 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FeedbackFixture x;
        x.readSettings(settingsWithKnob3(c.activeColor, c.inactiveColor));
        EncoderMapping mapping = x.engine->config().mapping(3);
        (c.isOn ? mapping.onColor : mapping.offColor) = c.configured;
        x.report(3, c.isOn);
        x.feedback().sendIndicator(mapping);
        EXPECT_EQ(x.calls(), std::vector<std::string>{c.call});
    }
}

TEST(EngineFeedback, StoredColoursCountOnlyForARecordedTwisterKnob) {
    FeedbackFixture twister;
    const EncoderMapping knob3 = twister.engine->config().mapping(3);
    EncoderMapping knob4 = knob3;
    knob4.id = 4;
    EncoderMapping slot70 = knob3;
    slot70.id = 70;
    EXPECT_FALSE(twister.feedback().twisterStoredColorIsBlack(knob3, true));  // nothing read
    twister.readSettings(settingsWithKnob3(0, 0));
    EXPECT_TRUE(twister.feedback().twisterStoredColorIsBlack(knob3, true));
    EXPECT_TRUE(twister.feedback().twisterStoredColorIsBlack(knob3, false));
    EXPECT_FALSE(twister.feedback().twisterStoredColorIsBlack(knob4, true));   // no record
    EXPECT_FALSE(twister.feedback().twisterStoredColorIsBlack(slot70, true));  // beyond

    FeedbackFixture other(otherModel());
    other.readSettings(settingsWithKnob3(0, 0));
    EXPECT_FALSE(other.feedback().twisterStoredColorIsBlack(knob3, true));
}

TEST(EngineFeedback, IndicatorAndColourReportsResendOnlyWhatChanged) {
    FeedbackFixture x(ControllerLayout::twister(), [](AppConfig& config) {
        EncoderMapping mapping = config.mapping(3);
        mapping.offColor = 9;
        mapping.onColor = 50;
        config.setMapping(mapping);
    });
    auto& target = *x.target(3);
    target.fireIndicator(true);
    target.fireIndicator(true);
    EXPECT_EQ(x.calls(), std::vector<std::string>{"switchLED 3 50"});
    target.fireColor(0.5);
    target.fireColor(0.5);
    EXPECT_EQ(x.calls(), std::vector<std::string>{"switchLED 3 " +
                                                  std::to_string(TwisterColorWheel::value(0.5))});
    target.fireColor(std::nullopt);
    target.fireColor(std::nullopt);
    EXPECT_EQ(x.calls(), std::vector<std::string>{"switchLED 3 50"});
    target.fireIndicator(false);
    EXPECT_EQ(x.calls(), std::vector<std::string>{"switchLED 3 9"});
    EXPECT_EQ(x.layerFeedback().indicator(3), false);
}

// --- Alerts, silenced and inactive controls ----------------------------------------------

TEST(EngineFeedback, AnAlertResendsTheLightAtOnceExceptOnATwister) {
    const auto onColor50 = [](AppConfig& config) {
        EncoderMapping mapping = config.mapping(3);
        mapping.onColor = 50;
        config.setMapping(mapping);
    };
    for (bool twister : {true, false}) {
        SCOPED_TRACE(twister ? "Twister" : "other model");
        FeedbackFixture x(twister ? ControllerLayout::twister() : otherModel(), onColor50);
        x.target(3)->fireIndicator(true);
        x.calls();

        x.target(3)->fireAlert(true);
        EXPECT_EQ(x.layerFeedback().alertingIDs(), std::set<std::int64_t>{3});
        EXPECT_EQ(x.calls(), twister ? std::vector<std::string>{}
                                     : std::vector<std::string>{"switchLED 3 50"});
        x.target(3)->fireAlert(true);
        EXPECT_TRUE(x.calls().empty());
        x.target(3)->fireAlert(false);
        EXPECT_TRUE(x.layerFeedback().alertingIDs().empty());
        EXPECT_EQ(x.calls(), std::vector<std::string>{"switchLED 3 50"});
        x.target(3)->fireAlert(false);
        EXPECT_TRUE(x.calls().empty());
    }
}

TEST(EngineFeedback, SilencedAndInactiveControlsDimTheShownRingOnly) {
    FeedbackFixture x;
    x.target(3)->fireSilenced(true);
    x.target(3)->fireSilenced(true);
    EXPECT_EQ(x.layerFeedback().silencedIDs(), std::set<std::int64_t>{3});
    EXPECT_EQ(x.calls(), std::vector<std::string>{"ringBrightness 3 dimmed"});
    x.target(259)->fireSilenced(true);
    EXPECT_EQ(x.layerFeedback().silencedIDs(), (std::set<std::int64_t>{3, 259}));
    EXPECT_TRUE(x.calls().empty());
    x.target(3)->fireSilenced(false);
    EXPECT_EQ(x.calls(), std::vector<std::string>{"ringBrightness 3 normal"});

    x.target(3)->fireInactive("Light is off");
    EXPECT_EQ(x.calls(), std::vector<std::string>{"ringBrightness 3 dimmed"});
    x.target(3)->fireInactive("Light is off");
    x.target(3)->fireInactive("Bridge unreachable");  // a new text, still inactive
    EXPECT_TRUE(x.calls().empty());
    EXPECT_EQ(x.layerFeedback().inactiveReason(3), "Bridge unreachable");
    x.target(3)->fireInactive(std::nullopt);
    EXPECT_EQ(x.calls(), std::vector<std::string>{"ringBrightness 3 normal"});
    EXPECT_FALSE(x.layerFeedback().isInactive(3));
    x.target(259)->fireInactive("Light is off");
    EXPECT_TRUE(x.calls().empty());
}

// --- Full resend ----------------------------------------------------------------------------

std::vector<std::string> ringsOf(const std::vector<std::string>& calls) {
    std::vector<std::string> rings;
    for (const auto& call : calls) {
        if (call.rfind("ring ", 0) == 0) rings.push_back(call);
    }
    return rings;
}

TEST(EngineFeedback, AResyncSendsKnownRingsOfBothLayersThenEachShownControlsLight) {
    FeedbackFixture x(ControllerLayout::twister(), [](AppConfig& config) {
        EncoderMapping mapping = config.mapping(3);
        mapping.onColor = 50;
        config.setMapping(mapping);
        EncoderMapping unknown = config.mapping(5);
        unknown.kind = TargetKind::obs;
        config.setMapping(unknown);
    });
    x.target(3)->fireExternalChange(0.5);
    x.target(259)->fireExternalChange(1.0);
    x.target(3)->fireIndicator(true);
    x.target(3)->fireSilenced(true);
    x.calls();

    x.feedback().resyncLEDs();
    std::vector<std::string> slot3;
    for (const auto& call : x.calls()) {
        if (call.find(" 3 ") != std::string::npos || call.find(" 259 ") != std::string::npos ||
            call.ends_with(" 3")) {
            slot3.push_back(call);
        }
    }
    EXPECT_EQ(slot3, (std::vector<std::string>{"ring 3 64 active", "ring 259 127 inactive",
                                               "switchLED 3 50", "ringBrightness 3 dimmed"}));

    x.engine->banks().setShifted(true);
    x.calls();
    x.feedback().resyncLEDs();
    EXPECT_EQ(ringsOf(x.calls()),
              (std::vector<std::string>{"ring 259 127 active", "ring 259 127 active"}));
}

TEST(EngineFeedback, AResyncFirstAsksTheUAMixerToReportItsValuesAgain) {
    FeedbackFixture x;
    x.target(3)->fireExternalChange(0.5);
    x.calls();
    x.f.uaMixer.calls.clear();
    std::optional<std::size_t> sentBeforeRefresh;
    x.f.uaMixer.onRefresh = [&] { sentBeforeRefresh = x.f.driver->calls().size(); };

    x.feedback().resyncLEDs();
    EXPECT_EQ(x.f.uaMixer.calls, std::vector<std::string>{"refresh"});
    EXPECT_EQ(sentBeforeRefresh, 0u) << "the stored state was sent before the mixer was asked";
    EXPECT_FALSE(x.calls().empty());

    // A reconnected controller resyncs, and so asks the mixer again.
    x.f.uaMixer.calls.clear();
    x.f.driver->send(ControllerEvent::ConnectionChanged{MIDIConnectionState::connected("a", "b")});
    EXPECT_EQ(x.f.uaMixer.calls, std::vector<std::string>{"refresh"});
}

// --- Screen description ---------------------------------------------------------------------

TEST(EngineFeedback, TheScreenDescriptionShowsTheShownLayersState) {
    FeedbackFixture x;
    x.engine->modifyConfig([](AppConfig& config) {
        EncoderMapping mapping = config.mapping(259);
        mapping.name = "Talkback";
        config.setMapping(mapping);
    });
    x.f.scheduler.advance(1.0);
    x.engine->setControlLabel(
        [](const EncoderMapping& m) { return "Auto " + std::to_string(m.id); });
    x.target(3)->fireExternalChange(0.5);
    x.target(3)->fireValueText("-6 dB");
    x.target(3)->fireIndicator(true);
    x.target(3)->fireSilenced(true);
    x.target(3)->fireAlert(true);

    ControlDisplay main = x.engine->controlDisplay(3);
    EXPECT_EQ(main.mapping, x.engine->config().mapping(3));
    EXPECT_EQ(main.name, "Auto 3");
    EXPECT_EQ(main.value, 64);
    EXPECT_EQ(main.valueText, "-6 dB");
    EXPECT_EQ(main.isOn, true);
    EXPECT_TRUE(main.isSilenced);
    EXPECT_TRUE(main.isAlerting);

    x.engine->banks().setShifted(true);
    ControlDisplay shifted = x.engine->controlDisplay(3);
    EXPECT_EQ(shifted.mapping.id, 259);
    EXPECT_EQ(shifted.name, "Talkback");
    EXPECT_EQ(shifted.value, std::nullopt);
    EXPECT_EQ(shifted.valueText, std::nullopt);
    EXPECT_EQ(shifted.isOn, std::nullopt);
    EXPECT_FALSE(shifted.isSilenced);
    EXPECT_FALSE(shifted.isAlerting);

    x.engine->setControlLabel(nullptr);
    EXPECT_EQ(x.engine->controlDisplay(4).name, "");
}

TEST(EngineFeedback, TheScreenDescriptionOfAnOutsideSlotIsEmpty) {
    FeedbackFixture x;
    x.target(3)->fireIndicator(true);
    for (int slot : {-1, 256, 259, 511, 512, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(slot);
        const ControlDisplay display = x.engine->controlDisplay(slot);
        EXPECT_EQ(display.isOn, std::nullopt);
        EXPECT_EQ(display.value, std::nullopt);
        EXPECT_EQ(display.name, "");
    }
}

}  // namespace
}  // namespace veldrin::test::engine_feedback_tests
