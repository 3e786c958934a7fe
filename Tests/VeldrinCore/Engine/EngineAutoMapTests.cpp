#include <gtest/gtest.h>

#include "Support/EngineFixture.h"
#include "Support/FakeAutoMapSources.h"
#include "VeldrinCore/Engine/EngineAutoMap.h"

namespace veldrin::test::engine_auto_map_tests {
namespace {

using Slots = std::vector<std::int64_t>;

// A grid of `columns` × rows of controls, some of them pads, some not pressable.
ControllerLayout gridLayout(int controls, int columns, std::set<int> pads = {},
                            std::optional<std::vector<bool>> pressable = std::nullopt) {
    ControllerLayout layout;
    layout.deviceName = "Grid";
    layout.shortName = "Grid";
    layout.bankCount = 4;
    layout.controlsPerBank = controls;
    layout.columns = columns;
    layout.configKey = "VeldrinCore.config.grid.v1";
    for (int c = 0; c < controls; ++c) {
        layout.controlKinds.push_back(pads.contains(c) ? ControlKind::pad
                                                       : ControlKind::knobWithRing);
    }
    layout.pressable = std::move(pressable);
    return layout;
}

void lock(ControlEngine& engine, std::int64_t slot) {
    engine.modifyConfig([&](AppConfig& config) { config.mappings[slot].lock(); });
}

EncoderMapping freshShift(std::int64_t slot) {
    auto mapping = EncoderMapping::factoryDefault(slot);
    mapping.id = slot + 256;
    return mapping;
}

UAChannel channel(const std::string& path, int sends = 2) {
    UAChannel result;
    result.path = path;
    for (int s = 0; s < sends; ++s) result.sends.push_back("Send " + std::to_string(s));
    return result;
}

UAChannelMapping uaRequest(int channels, int startKnob, int bank = 0) {
    UAChannelMapping request;
    for (int c = 0; c < channels; ++c) {
        request.channels.push_back(channel("/devices/0/inputs/" + std::to_string(c)));
    }
    request.bank = bank;
    request.startKnob = startKnob;
    request.turn = "FaderLevelTapered";
    request.push = "Mute";
    return request;
}

TEST(EngineAutoMapUA, ChannelsFillUnlockedControlsUntilTheBankEnds) {
    EngineFixture f;
    auto& engine = f.make(false);
    EXPECT_EQ(engine.autoMap().mapUAChannels(uaRequest(3, 14)), (Slots{14, 15}));
    EXPECT_EQ(engine.config().mappings[15].parameter, "/devices/0/inputs/1");

    lock(engine, 19);  // control 3 of bank 1
    const EncoderMapping locked = engine.config().mappings[19];
    EXPECT_EQ(engine.autoMap().mapUAChannels(uaRequest(3, 2, 1)), (Slots{18, 20, 21}));
    EXPECT_EQ(engine.config().mappings[19], locked);
    EXPECT_EQ(engine.config().mappings[20].parameter, "/devices/0/inputs/1");
}

TEST(EngineAutoMapUA, AMappedControlKeepsItsHardwareAndLooksButNotItsName) {
    EngineFixture f;
    auto& engine = f.make(false);
    engine.modifyConfig([](AppConfig& config) {
        auto& m = config.mappings[0];
        m.encoderCC = 40;
        m.pushMode = PushMode::noteHold;
        m.ringStyle = RingStyle::dot;
        m.offColor = 3;
        m.onColor = 70;
        m.icon = "speaker";
        m.name = "Old";
        m.kind = TargetKind::obs;
        m.obsInput = "Mic";
        config.shiftMappings[0].kind = TargetKind::live;
    });
    auto request = uaRequest(1, 0);
    engine.autoMap().mapUAChannels(request);

    EncoderMapping expected = EncoderMapping::factoryDefault(0);
    expected.encoderCC = 40;
    expected.pushMode = PushMode::noteHold;
    expected.ringStyle = RingStyle::dot;
    expected.offColor = 3;
    expected.onColor = 70;
    expected.icon = "speaker";
    expected.kind = TargetKind::uaConsole;
    expected.parameter = "/devices/0/inputs/0";
    expected.uaTurn = "FaderLevelTapered";
    expected.uaPush = "Mute";
    EXPECT_EQ(engine.config().mappings[0], expected);
    // Without a Shift turn the Shift layer is reset.
    EXPECT_EQ(engine.config().shiftMappings[0], freshShift(0));

    request.shiftTurn = "sends/0/GainTapered";
    engine.autoMap().mapUAChannels(request);
    const auto& shift = engine.config().shiftMappings[0];
    EXPECT_EQ(shift.id, 256);
    EXPECT_EQ(shift.kind, TargetKind::uaConsole);
    EXPECT_EQ(shift.parameter, "/devices/0/inputs/0");
    EXPECT_EQ(shift.uaTurn, "sends/0/GainTapered");
    EXPECT_EQ(shift.uaPush, "Mute");
}

TEST(EngineAutoMapUA, AMissingSendFallsBackToTheFader) {
    EngineFixture f;
    auto& engine = f.make(false);
    UAChannelMapping request;
    request.channels = {channel("/devices/0/inputs/0", 2), channel("/devices/0/inputs/1", 3)};
    request.turn = "sends/2/GainTapered";
    request.push = "sends/2/Bypass";
    request.shiftTurn = "sends/2/Pan";
    engine.autoMap().mapUAChannels(request);
    const auto& config = engine.config();
    EXPECT_EQ(config.mappings[0].uaTurn, "FaderLevelTapered");
    EXPECT_EQ(config.mappings[0].uaPush, "sends/2/Bypass");  // the push is kept either way
    EXPECT_EQ(config.shiftMappings[0], freshShift(0));
    EXPECT_EQ(config.mappings[1].uaTurn, "sends/2/GainTapered");
    EXPECT_EQ(config.shiftMappings[1].uaTurn, "sends/2/Pan");
}

TEST(EngineAutoMapUA, HasControlReadsTheSendNumber) {
    const UAChannel twoSends = channel("/devices/0/inputs/0", 2);
    struct Case {
        std::string name;
        bool present;
    };
    for (const auto& c : std::vector<Case>{{"FaderLevelTapered", true},
                                           {"sends/0/GainTapered", true},
                                           {"sends//1/GainTapered", true},
                                           {"sends/+1/GainTapered", true},
                                           {"sends/2/GainTapered", false},
                                           {"sends/-1/GainTapered", false},
                                           {"sends/99999999999999999999999/Gain", false},
                                           {"sends/x/GainTapered", true},
                                           {"sends/", true}}) {
        EXPECT_EQ(EngineAutoMap::hasControl(c.name, twoSends), c.present) << c.name;
    }
}

HueLightMapping hueRequest(int resources, std::vector<HueControl> controls, int bank = 0) {
    HueLightMapping request;
    for (int r = 0; r < resources; ++r) request.resources.push_back("light" + std::to_string(r));
    request.controls = std::move(controls);
    request.bank = bank;
    return request;
}

const std::vector<HueControl> kFourControls = {HueControl::brightness, HueControl::color,
                                               HueControl::saturation, HueControl::temperature};

TEST(EngineAutoMapHue, EachResourceTakesAColumnAndFurtherOnesTheNextBank) {
    EngineFixture f;
    auto& engine = f.make(false);  // 4 × 4 knobs
    const auto written = engine.autoMap().mapHueLights(hueRequest(5, kFourControls, 2));
    // Resource 0 runs down column 0 of bank 2 (controls 0, 4, 8, 12), resource 4 starts bank 3.
    EXPECT_EQ(written, (Slots{32, 36, 40, 44, 33, 37, 41, 45, 34, 38,
                              42, 46, 35, 39, 43, 47, 48, 52, 56, 60}));
    const auto& m = engine.config().mappings[41];
    EXPECT_EQ(m.kind, TargetKind::hueLight);
    EXPECT_EQ(m.parameter, "light1");
    EXPECT_EQ(m.hueControl, HueControl::saturation);
    EXPECT_EQ(engine.config().mappings[60].parameter, "light4");

    // From the last bank, the fifth resource has nowhere to go.
    EXPECT_EQ(engine.autoMap().slots(hueRequest(5, kFourControls, 3)).size(), 16u);
}

TEST(EngineAutoMapHue, ControlsBeyondAColumnGoOnItsShiftLayer) {
    EngineFixture f;
    auto& engine = f.make(false, gridLayout(8, 4));  // columns of two
    engine.modifyConfig([](AppConfig& config) { config.shiftMappings[4].onColor = 33; });
    const auto written = engine.autoMap().mapHueLights(hueRequest(1, kFourControls));
    EXPECT_EQ(written, (Slots{0, 4, 256, 260}));  // controls 0 and 4 on both layers
    const auto& shift = engine.config().shiftMappings[0];
    EXPECT_EQ(shift.id, 256);
    EXPECT_EQ(shift.hueControl, HueControl::saturation);
    EXPECT_EQ(engine.config().shiftMappings[4].hueControl, HueControl::temperature);
    EXPECT_EQ(engine.config().shiftMappings[4].onColor, 33);  // its own layer's colour
}

TEST(EngineAutoMapHue, SupportedControlsDecideWhatAResourceGets) {
    EngineFixture f;
    auto& engine = f.make(false);
    auto request = hueRequest(3, {HueControl::color, HueControl::temperature});
    request.supports["light0"] = {};                        // reports nothing: brightness
    request.supports["light1"] = {HueControl::brightness};  // none of the chosen ones
    request.supports["light2"] = {HueControl::temperature};
    using Placement = EngineAutoMap::HuePlacement;
    EXPECT_EQ(engine.autoMap().slots(request),
              (std::vector<Placement>{{0, "light0", HueControl::brightness},
                                      {2, "light2", HueControl::temperature}}));

    lock(engine, 2);  // a locked control drops its Hue control, the others keep their places
    request.supports.erase("light2");
    EXPECT_EQ(engine.autoMap().slots(request),
              (std::vector<Placement>{{0, "light0", HueControl::brightness},
                                      {6, "light2", HueControl::temperature}}));
}

TEST(EngineAutoMapRuns, SmartControlsSkipPadsAndCountTheirNames) {
    EngineFixture f;
    auto& engine = f.make(false, gridLayout(16, 8, {2, 5}));
    lock(engine, 0);
    engine.modifyConfig([](AppConfig& config) {
        config.mappings[1].icon = "star";
        config.mappings[1].onColor = 50;
    });
    const auto written = engine.autoMap().mapSmartControls(0, 0, 8);
    EXPECT_EQ(written, (Slots{0, 1, 3, 4, 6, 7, 8, 9}));  // locked control 0 is written too
    for (std::size_t i = 0; i < written.size(); ++i) {
        const auto& m = engine.config().mappings[written[i]];
        EXPECT_EQ(m.kind, TargetKind::midi);
        EXPECT_FALSE(m.isLocked);
        EXPECT_EQ(m.name, "Smart " + std::to_string(i + 1));
        EXPECT_EQ(m.midiChannel, 16);
        EXPECT_EQ(m.midiTurn, MIDITurnMode::absolute);
        EXPECT_EQ(m.midiTurnCC, 102 + static_cast<std::int64_t>(i));
        EXPECT_EQ(m.midiPush, MIDIPushKind::none);
    }
    EXPECT_EQ(engine.config().mappings[1].icon, std::nullopt);
    EXPECT_EQ(engine.config().mappings[1].onColor, 50);
    EXPECT_EQ(engine.autoMap().smartControlSlots(0, 20, 4), Slots{});

    const auto parameters = engine.autoMap().mapLiveParameters(1, 4, 3);
    EXPECT_EQ(parameters, (Slots{20, 22, 23}));
    EXPECT_EQ(engine.config().mappings[23].kind, TargetKind::live);
    EXPECT_EQ(engine.config().mappings[23].liveTurn, LiveTurn::parameter);
    EXPECT_EQ(engine.config().mappings[23].liveParameter, 3);
}

TEST(EngineAutoMapRuns, TheLiveMixerOnTheTwisterHasTwoRowsAndBoxNavigation) {
    EngineFixture f;
    auto layout = ControllerLayout::twister();
    layout.pressable = std::vector<bool>(16, true);
    layout.pressable->at(1) = false;
    auto& engine = f.make(false, layout);
    const auto written = engine.autoMap().mapLiveMixer(0);
    ASSERT_EQ(written.size(), 16u);
    const auto& config = engine.config();
    const auto& first = config.mappings[0];
    EXPECT_EQ(first.liveTrack, -1);
    EXPECT_EQ(first.liveTurn, LiveTurn::volume);
    EXPECT_EQ(first.livePush, LivePush::mute);
    EXPECT_EQ(first.indicator, IndicatorMode::inverted);
    const auto& pan = config.mappings[15];
    EXPECT_EQ(pan.liveTrack, -8);
    EXPECT_EQ(pan.liveTurn, LiveTurn::pan);
    EXPECT_EQ(pan.livePush, LivePush::solo);
    EXPECT_EQ(pan.indicator, IndicatorMode::state);

    // Control 1 cannot be pressed: the box moves from controls 0, 2, 3 and 4.
    const std::vector<std::pair<int, LivePush>> box = {{0, LivePush::previousBoxPage},
                                                       {2, LivePush::boxLeft},
                                                       {3, LivePush::boxRight},
                                                       {4, LivePush::nextBoxPage}};
    for (const auto& [slot, push] : box) {
        EXPECT_EQ(config.shiftMappings[slot].kind, TargetKind::live) << slot;
        EXPECT_EQ(config.shiftMappings[slot].liveTurn, LiveTurn::none) << slot;
        EXPECT_EQ(config.shiftMappings[slot].livePush, push) << slot;
    }
    EXPECT_EQ(config.shiftMappings[1].kind, TargetKind::none);
    EXPECT_EQ(config.shiftMappings[5].kind, TargetKind::none);
}

TEST(EngineAutoMapRuns, TheThirdMixerRowAndTheDevicePages) {
    EngineFixture f;
    auto& engine = f.make(false, gridLayout(32, 8));
    EXPECT_EQ(engine.autoMap().mapLiveMixer(0).size(), 24u);
    const auto& send = engine.config().mappings[AppConfig::slot(0, 17)];
    EXPECT_EQ(send.liveTurn, LiveTurn::sendA);
    EXPECT_EQ(send.livePush, LivePush::select);
    EXPECT_EQ(send.liveTrack, -2);

    EXPECT_EQ(engine.autoMap().mapLiveDevicePages(1).size(), 16u);
    const auto at = [&](int control) {
        return engine.config().mappings[AppConfig::slot(1, control)];
    };
    EXPECT_EQ(at(0).liveTurn, LiveTurn::bankParameter);
    EXPECT_EQ(at(7).liveParameter, 8);
    EXPECT_EQ(at(7).livePush, LivePush::none);
    EXPECT_EQ(at(8).liveTurn, LiveTurn::volume);
    EXPECT_EQ(at(8).livePush, LivePush::previousPage);
    EXPECT_EQ(at(8).liveParameter, 1);  // factory value
    EXPECT_EQ(at(11).livePush, LivePush::lockDevice);
    EXPECT_EQ(at(15).liveTurn, LiveTurn::none);
    EXPECT_EQ(at(15).livePush, LivePush::nextTrack);
    EXPECT_EQ(at(15).liveTrack, 0);
}

TEST(EngineAutoMapOBS, PadsArePreferredRowByRow) {
    EngineFixture f;
    FakeAutoMapSources sources;
    sources.scenes = {"Intro", "Talk", "Game", "Break", "Outro"};
    // Two rows of eight: knobs on top, pads below; pad 9 is locked.
    auto& engine = f.make(false, gridLayout(16, 8, {8, 9, 10, 11, 12, 13, 14, 15}));
    engine.services().autoMapSources = &sources;
    lock(engine, AppConfig::slot(0, 9));

    const auto written =
        engine.autoMap().mapOBSScenes(engine.services().autoMapSources->obsSceneNames(), 0);
    // Controls 8, 10, 11, 12, 13 of bank 0.
    EXPECT_EQ(written, (Slots{AppConfig::slot(0, 8), AppConfig::slot(0, 10), AppConfig::slot(0, 11),
                              AppConfig::slot(0, 12), AppConfig::slot(0, 13)}));
    const auto& intro = engine.config().mappings[AppConfig::slot(0, 8)];
    EXPECT_EQ(intro.kind, TargetKind::obs);
    EXPECT_EQ(intro.obsTurn, OBSTurn::none);
    EXPECT_EQ(intro.obsPush, OBSPush::scene);
    EXPECT_EQ(intro.obsScene, "Intro");
    EXPECT_EQ(engine.config().mappings[AppConfig::slot(0, 13)].obsScene, "Outro");
}

TEST(EngineAutoMapOBS, WithoutPadsThePressableControlsServe) {
    EngineFixture f;
    auto& engine = f.make(false, gridLayout(4, 2, {}, std::vector<bool>{true, false, true}));
    // Control 3 lies beyond the pressable list: not pressable.
    EXPECT_EQ(engine.autoMap().sceneSlots(0, 8), (Slots{0, 2}));
    EXPECT_EQ(engine.autoMap().mapOBSScenes({"A", "B", "C"}, 1), (Slots{16, 18}));
}

TEST(EngineAutoMapClearing, ClearRestResetsTheOtherControlsOfTheMappedBanks) {
    EngineFixture f;
    auto& engine = f.make(false);
    engine.modifyConfig([](AppConfig& config) {
        for (int slot : {0, 1, 5, 6, 20}) {
            config.mappings[slot].kind = TargetKind::live;
            config.mappings[slot].onColor = 9;
            config.mappings[slot].encoderCC = 90 + slot;
            config.shiftMappings[slot].kind = TargetKind::live;
        }
        config.mappings[6].lock();
    });
    const AppConfig before = engine.config();
    const auto written = engine.autoMap().mapOBSScenes({"A", "B", "C", "D"}, 0);
    ASSERT_EQ(written, (Slots{0, 1, 2, 3}));
    // The mapping set one Shift layer of its own.
    engine.modifyConfig([](AppConfig& config) { config.shiftMappings[1].kind = TargetKind::obs; });

    engine.autoMap().clearRest(written, before);
    const auto& config = engine.config();
    for (int slot : {0, 1, 2, 3}) EXPECT_EQ(config.mappings[slot].kind, TargetKind::obs);
    EXPECT_EQ(config.shiftMappings[0], freshShift(0));         // as before the mapping: reset
    EXPECT_EQ(config.shiftMappings[1].kind, TargetKind::obs);  // set by the mapping: kept
    auto cleared = EncoderMapping::factoryDefault(5);
    cleared.encoderCC = 95;  // only the hardware numbers stay
    EXPECT_EQ(config.mappings[5], cleared);
    EXPECT_EQ(config.shiftMappings[5], freshShift(5));
    EXPECT_EQ(config.mappings[6], before.mappings[6]);  // locked
    EXPECT_EQ(config.shiftMappings[6], before.shiftMappings[6]);
    EXPECT_EQ(config.mappings[20], before.mappings[20]);  // bank 1 is not touched

    // Shift-layer placements stand for their slots.
    engine.autoMap().clearRest({256 + 21}, engine.config());
    EXPECT_EQ(engine.config().mappings[20].kind, TargetKind::none);

    const AppConfig untouched = engine.config();
    engine.autoMap().clearRest({}, before);
    EXPECT_TRUE(engine.config() == untouched);
}

TEST(EngineAutoMapClearing, EveryOperationIsOneUndoableChange) {
    EngineFixture f;
    auto& engine = f.make(false);
    const AppConfig before = engine.config();
    engine.autoMap().mapUAChannels(uaRequest(4, 0));
    ASSERT_TRUE(engine.canUndo());
    engine.undo();
    EXPECT_TRUE(engine.config() == before);

    // Placements change nothing.
    engine.autoMap().knobs(uaRequest(4, 0));
    engine.autoMap().smartControlSlots(0, 0, 8);
    engine.autoMap().sceneSlots(0, 8);
    engine.autoMap().slots(hueRequest(2, kFourControls));
    EXPECT_TRUE(engine.config() == before);
}

}  // namespace
}  // namespace veldrin::test::engine_auto_map_tests
