#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "Support/FaderLayout.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineFeedback.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Engine/EnginePushes.h"
#include "VeldrinCore/Engine/EngineTurns.h"
#include "VeldrinCore/Model/AppIdentifiers.h"

namespace veldrin::test::engine_layers_tests {
namespace {

// Slot 3 drives OBS on its main layer and a command on its Shift layer; slot 4 has no Shift
// layer. Stored before the engine starts, so no colours are added.
AppConfig twoLayerConfig() {
    AppConfig config;
    config.mappings[3].kind = TargetKind::obs;
    config.shiftMappings[3].kind = TargetKind::command;
    config.mappings[4].kind = TargetKind::obs;
    return config;
}

struct LayerFixture : EngineFixture {
    ControlEngine& start(const AppConfig& config = twoLayerConfig(),
                         ControllerLayout layout = ControllerLayout::twister()) {
        auto& started = make(config, true, std::move(layout));
        scheduler.advance(1);
        driver->clearCalls();
        return started;
    }
    const LayerFeedback& layerFeedback() const { return engine->layerFeedback(); }
    EngineLayers& layers() { return engine->layers(); }
    EngineTurns& turns() { return engine->turns(); }
    void move(int slot, std::uint8_t raw) { driver->send(ControllerEvent::Turned{slot, raw}); }
    // The driver's calls that name layer `id`.
    std::vector<std::string> callsFor(int id) const {
        const std::string name = " " + std::to_string(id);
        std::vector<std::string> found;
        for (const auto& call : driver->calls()) {
            if (call.find(name + " ") != std::string::npos || call.ends_with(name)) {
                found.push_back(call);
            }
        }
        return found;
    }
};

TEST(EngineLayers, ActiveIDFollowsShiftHeldPreviewsAndLocks) {
    const struct {
        std::string name;
        bool latched;
        bool deviceShift;
        bool preview;
        bool lockMain;
        int slot3;
        int slot4;
    } cases[] = {
        {"unshifted", false, false, false, false, 3, 4},
        {"Shift latched", true, false, false, false, 259, 4},
        {"the controller's own Shift", false, true, false, false, 259, 4},
        {"latched and the controller's Shift", true, true, false, false, 259, 4},
        {"a held preview while latched shows the main layer", true, false, true, false, 3, 4},
        {"a held preview while unshifted shows the Shift layer", false, false, true, false, 259, 4},
        {"a locked main mapping hides its Shift layer", true, false, false, true, 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayerFixture f;
        AppConfig config = twoLayerConfig();
        config.mappings[3].isLocked = c.lockMain;
        // A held push previews the other layer after 0.3 s.
        config.mappings[3].pushMode = PushMode::ccHold;
        config.mappings[3].pushTurn = PushTurnAction::alternate;
        auto& engine = f.start(config);
        engine.banks().setShifted(c.latched);
        if (c.deviceShift) f.driver->send(ControllerEvent::DeviceShifted{{3, 4}, true});
        if (c.preview) {
            f.driver->send(ControllerEvent::Pushed{3, true});
            f.scheduler.advance(0.3);
        }
        EXPECT_EQ(engine.activeID(3), c.slot3);
        EXPECT_EQ(engine.activeID(4), c.slot4);
        EXPECT_EQ(engine.activeMappings()[3].id, c.slot3);
    }
}

TEST(EngineLayers, ALayerChangeSendsTheNewValueAndSeedsTheFrames) {
    LayerFixture f;
    auto& engine = f.start(twoLayerConfig(), twisterWithFaders({3, 7}));
    f.targets.last(3)->fireExternalChange(20.0 / 127);
    f.targets.last(259)->fireExternalChange(100.0 / 127);
    f.move(3, 20);  // the engine's value: caught at once
    f.move(7, 0);
    f.scheduler.advance(1);
    f.driver->clearCalls();

    engine.banks().setShifted(true);
    EXPECT_EQ(f.callsFor(259),
              (std::vector<std::string>{"ring 259 100 active", "ringBrightness 259 normal",
                                        "switchLED 259 0"}));
    EXPECT_FALSE(f.turns().isFaderCaught(3));
    EXPECT_TRUE(f.turns().isFaderCaught(7));
    ASSERT_TRUE(f.turns().settling(3));
    const auto settling = *f.turns().settling(3);
    EXPECT_EQ(settling.until, f.scheduler.now() + 2.0);
    // The encoder still stands at the old layer's 20 and will answer from the ring's 100.
    EncoderFrames expected(20);
    expected.moved(100);
    EXPECT_EQ(settling.frames, expected);

    // The sync follows 0.08 s later and closes the window.
    f.driver->clearCalls();
    f.scheduler.advance(0.08);
    EXPECT_EQ(f.callsFor(259), (std::vector<std::string>{"ring 259 100 active"}));
    EXPECT_FALSE(f.turns().settling(3));

    // Back again: new frames start from the Shift layer's 100.
    f.driver->clearCalls();
    engine.banks().setShifted(false);
    EXPECT_EQ(f.callsFor(3).front(), "ring 3 20 active");
    EncoderFrames back(100);
    back.moved(20);
    ASSERT_TRUE(f.turns().settling(3));
    EXPECT_EQ(f.turns().settling(3)->frames, back);
}

TEST(EngineLayers, ALayerWhoseValueIsUnknownSendsItsRingAtZero) {
    LayerFixture f;
    auto& engine = f.start();
    f.targets.last(259)->fireExternalChange(100.0 / 127);
    engine.banks().setShifted(true);
    f.scheduler.advance(1);
    f.driver->clearCalls();

    engine.banks().setShifted(false);
    EXPECT_EQ(f.callsFor(3).front(), "ring 3 0 active");
    EncoderFrames back(100);
    back.moved(0);
    ASSERT_TRUE(f.turns().settling(3));
    EXPECT_EQ(f.turns().settling(3)->frames, back);
}

TEST(EngineLayers, AHeldControlKeepsItsFramesInItsHold) {
    LayerFixture f;
    AppConfig config = twoLayerConfig();
    config.mappings[3].pushMode = PushMode::ccHold;
    config.mappings[3].pushTurn = PushTurnAction::alternate;
    f.start(config);
    f.targets.last(3)->fireExternalChange(30.0 / 127);
    f.driver->send(ControllerEvent::Pushed{3, true});  // the hold starts from 30
    f.scheduler.advance(0.3);                          // and previews the Shift layer
    ASSERT_EQ(f.engine->activeID(3), 259);
    EXPECT_FALSE(f.turns().settling(3));
    EncoderFrames expected(30);
    expected.moved(0);
    ASSERT_TRUE(f.engine->pushes().hold(3));
    EXPECT_EQ(f.engine->pushes().hold(3)->frames, expected);
}

TEST(EngineLayers, LayerChangesThatSendNoRing) {
    // Neither layer assigned (slot 5 lost its Shift layer): no ring, but brightness, LED and
    // sync still follow.
    {
        LayerFixture f;
        f.start();
        f.turns().layerChanged(5, 261);
        EXPECT_EQ(f.driver->calls(), (std::vector<std::string>{"ringBrightness 5 normal"}));
        EXPECT_TRUE(f.turns().hasPendingSync(5));
        EXPECT_TRUE(f.turns().settling(5));
    }
    // The same layer: nothing at all.
    {
        LayerFixture f;
        f.start(twoLayerConfig(), twisterWithFaders({3, 7}));
        f.move(3, 0);
        f.driver->clearCalls();
        f.turns().layerChanged(3, 3);
        EXPECT_TRUE(f.driver->calls().empty());
        EXPECT_TRUE(f.turns().isFaderCaught(3));
    }
    // While the LED test runs only the faders' caught state is cleared.
    {
        LayerFixture f;
        f.start(twoLayerConfig(), twisterWithFaders({3, 7}));
        f.engine->setLEDTestEnabled(true);
        f.move(3, 0);
        f.driver->clearCalls();
        f.engine->banks().setShifted(true);
        EXPECT_TRUE(f.callsFor(3).empty());
        EXPECT_TRUE(f.callsFor(259).empty());
        EXPECT_FALSE(f.turns().isFaderCaught(3));
        EXPECT_FALSE(f.turns().settling(3));
        EXPECT_FALSE(f.turns().hasPendingSync(3));
    }
}

TEST(EngineLayers, ALayerWithAStateOrColourShowsItsIndicator) {
    LayerFixture f;
    AppConfig config = twoLayerConfig();
    config.shiftMappings[3].offColor = 50;
    f.start(config);
    f.engine->banks().setShifted(true);
    EXPECT_EQ(f.callsFor(259).back(), "switchLED 259 50");
}

TEST(EngineLayers, RingBrightnessFollowsWheelsLocksSilenceAndInactivity) {
    const struct {
        std::string name;
        TargetKind kind;
        bool locked;
        bool silenced;
        bool inactive;
        std::string brightness;
    } cases[] = {
        {"plain knob", TargetKind::obs, false, false, false, "normal"},
        {"unlocked wheel", TargetKind::wheel, false, false, false, "dark"},
        {"unlocked wheel, silenced", TargetKind::wheel, false, true, false, "dark"},
        {"locked wheel, silenced", TargetKind::wheel, true, true, false, "normal"},
        {"silenced knob", TargetKind::obs, false, true, false, "dimmed"},
        {"inactive knob", TargetKind::obs, false, false, true, "dimmed"},
        {"locked knob, inactive", TargetKind::obs, true, false, true, "normal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayerFixture f;
        f.targets.make = [](const EncoderMapping&) {
            return std::make_shared<RecordingReportingTarget>();
        };
        AppConfig config = twoLayerConfig();
        config.mappings[6].kind = TargetKind::obs;  // a target to report the silence and reason
        f.start(config);
        EncoderMapping m = EncoderMapping::factoryDefault(6);
        m.kind = c.kind;
        m.isLocked = c.locked;
        const auto target = f.targets.last<RecordingReportingTarget>(6);
        if (c.silenced) target->fireSilenced(true);
        if (c.inactive) target->fireInactive("Not connected");
        f.driver->clearCalls();
        f.layers().applyRingBrightness(m);
        EXPECT_EQ(f.driver->calls(),
                  (std::vector<std::string>{"ringBrightness 6 " + c.brightness}));
    }
}

TEST(EngineLayers, AnEmptyRingIsSentForEitherLayerAndResetsOnlyAnActiveUndimmedRing) {
    LayerFixture f;
    f.targets.make = [](const EncoderMapping&) {
        return std::make_shared<RecordingReportingTarget>();
    };
    auto& engine = f.start();
    f.targets.last(259)->fireExternalChange(90.0 / 127);
    f.scheduler.advance(1);
    f.driver->clearCalls();
    int refreshes = 0;
    auto connection = engine.changed.connect([&] { ++refreshes; });

    f.layers().emptyRing(engine.config().mapping(259), true);
    EXPECT_EQ(f.driver->calls(), (std::vector<std::string>{"ring 259 0 inactive"}));
    EXPECT_EQ(f.layerFeedback().value(259), 0);
    EXPECT_TRUE(f.layerFeedback().isValueKnown(259));
    f.scheduler.advance(0.05);
    EXPECT_EQ(refreshes, 1);

    f.driver->clearCalls();
    f.layers().emptyRing(engine.config().mapping(3), true);
    EXPECT_EQ(f.driver->calls(),
              (std::vector<std::string>{"ring 3 0 active", "resetRingBrightness 3"}));

    // A silenced ring keeps its dimmed brightness; without resetting neither does any.
    const auto target3 = f.targets.last<RecordingReportingTarget>(3);
    target3->fireSilenced(true);
    f.driver->clearCalls();
    f.layers().emptyRing(engine.config().mapping(3), true);
    EXPECT_EQ(f.driver->calls(), (std::vector<std::string>{"ring 3 0 active"}));
    target3->fireSilenced(false);
    f.driver->clearCalls();
    f.layers().emptyRing(engine.config().mapping(3), false);
    EXPECT_EQ(f.driver->calls(), (std::vector<std::string>{"ring 3 0 active"}));
}

TEST(EngineLayers, OnlyRingEncodersAreParked) {
    // Bank 0 of a wider model: control 4 is a ring encoder, control 20 (slot 68) a fader,
    // control 21 (slot 69) a pad.
    ControllerLayout layout = ControllerLayout::twister();
    layout.controlsPerBank = 24;
    layout.controlKinds.assign(24, ControlKind::knobWithRing);
    layout.controlKinds[20] = ControlKind::fader;
    layout.controlKinds[21] = ControlKind::pad;
    EngineFixture f;
    auto& engine = f.make(true, layout);
    f.driver->clearCalls();

    engine.layers().parkWheelEncoder(4);
    EXPECT_EQ(f.driver->calls(), (std::vector<std::string>{"ring 4 64 active"}));
    EXPECT_EQ(engine.layerFeedback().value(4), 64);
    EXPECT_TRUE(engine.layerFeedback().isValueKnown(4));

    f.driver->clearCalls();
    engine.layers().parkWheelEncoder(260);  // an inactive Shift layer
    EXPECT_EQ(f.driver->calls(), (std::vector<std::string>{"ring 260 64 inactive"}));

    f.driver->clearCalls();
    for (int id : {68, 69, 68 + 256, -1, 512}) engine.layers().parkWheelEncoder(id);
    EXPECT_TRUE(f.driver->calls().empty());
    EXPECT_EQ(engine.layerFeedback().value(68), 0);
}

TEST(EngineLayers, MeterSourcesOfTheActiveMappings) {
    const std::string spotify = std::string("app:") + AppIdentifiers::spotify;
    const std::string music = std::string("app:") + AppIdentifiers::appleMusic;
    const struct {
        std::string name;
        std::function<void(EncoderMapping&)> set;
        std::optional<std::string> withoutAppAudio;
        std::optional<std::string> withAppAudio;
    } cases[] = {
        {"console channel",
         [](EncoderMapping& m) {
             m.kind = TargetKind::uaConsole;
             m.parameter = "inputs/2";
             m.uaTurn = "Gain";
         },
         "inputs/2", "inputs/2"},
        {"console meter display",
         [](EncoderMapping& m) {
             m.kind = TargetKind::uaConsole;
             m.parameter = "inputs/2";
             m.uaTurn = "meters";
         },
         std::nullopt, std::nullopt},
        {"console without a channel", [](EncoderMapping& m) { m.kind = TargetKind::uaConsole; },
         std::nullopt, std::nullopt},
        {"OBS volume",
         [](EncoderMapping& m) {
             m.kind = TargetKind::obs;
             m.obsInput = "Mic";
         },
         "obs:Mic", "obs:Mic"},
        {"OBS scene wheel",
         [](EncoderMapping& m) {
             m.kind = TargetKind::obs;
             m.obsInput = "Mic";
             m.obsTurn = OBSTurn::sceneWheel;
         },
         std::nullopt, std::nullopt},
        {"workstation strip",
         [](EncoderMapping& m) {
             m.kind = TargetKind::daw;
             m.dawStrip = 7;
         },
         "daw:7", "daw:7"},
        {"locked workstation strip",
         [](EncoderMapping& m) {
             m.kind = TargetKind::daw;
             m.isLocked = true;
         },
         std::nullopt, std::nullopt},
        {"system volume", [](EncoderMapping& m) { m.kind = TargetKind::systemVolume; },
         std::nullopt, "app:system"},
        {"music volume", [](EncoderMapping& m) { m.kind = TargetKind::appleMusicVolume; },
         std::nullopt, music},
        {"Spotify volume", [](EncoderMapping& m) { m.kind = TargetKind::spotifyVolume; },
         std::nullopt, spotify},
    };
    for (const auto& c : cases) {
        for (bool appAudio : {false, true}) {
            SCOPED_TRACE(c.name + (appAudio ? " with app audio" : ""));
            LayerFixture f;
            AppConfig config;
            c.set(config.mappings[9]);
            f.start(config);
            f.defaults.setBool("meters.appAudio", appAudio);
            const auto channels = f.layers().meterableChannels();
            const auto expected = appAudio ? c.withAppAudio : c.withoutAppAudio;
            if (expected) {
                EXPECT_EQ(channels, (std::map<int, std::string>{{9, *expected}}));
            } else {
                EXPECT_TRUE(channels.empty());
            }
        }
    }
}

TEST(EngineLayers, MeterSourcesFollowTheShownLayer) {
    LayerFixture f;
    AppConfig config;
    config.mappings[2].kind = TargetKind::daw;
    config.mappings[2].dawStrip = 1;
    config.shiftMappings[2].kind = TargetKind::daw;
    config.shiftMappings[2].dawStrip = 2;
    f.start(config);
    EXPECT_EQ(f.layers().meterableChannels(), (std::map<int, std::string>{{2, "daw:1"}}));
    f.engine->banks().setShifted(true);
    EXPECT_EQ(f.layers().meterableChannels(), (std::map<int, std::string>{{2, "daw:2"}}));
}

}  // namespace
}  // namespace veldrin::test::engine_layers_tests
