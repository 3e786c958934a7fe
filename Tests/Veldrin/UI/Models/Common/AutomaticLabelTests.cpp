#include "Veldrin/UI/Models/Common/AutomaticLabel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "Support/FakeLabelSources.h"
#include "VeldrinCore/Engine/EngineScenes.h"
#include "VeldrinCore/Engine/EngineSetups.h"

namespace veldrin::automatic_label_tests {
namespace {

using test::FakeLabelSources;

struct Case {
    std::string name;
    std::function<void(EncoderMapping&)> edit;
    std::string expected;
};

EncoderMapping mapping(TargetKind kind, std::int64_t id = 0) {
    EncoderMapping m = EncoderMapping::factoryDefault(id);
    m.kind = kind;
    return m;
}

void expectLabels(const std::vector<Case>& cases, const LabelSources& sources,
                  const ControlEngine* engine = nullptr) {
    for (const Case& c : cases) {
        EncoderMapping m = EncoderMapping::factoryDefault(0);
        c.edit(m);
        EXPECT_EQ(automaticLabel(m, sources, engine), c.expected) << "case: " << c.name;
    }
}

KeyAction media(MediaKey key) {
    return KeyAction::media(key);
}

TEST(AutomaticLabel, LockedControlsReadReservedOrTheirKindsPlainName) {
    FakeLabelSources sources;
    sources.mackieStrips[{0, 0}] = "Vocals";
    EncoderMapping locked = mapping(TargetKind::none);
    locked.lock();
    EXPECT_EQ(automaticLabel(locked, sources, nullptr), "Reserved");

    // A locked record that still carries a kind (from an older file) names only the kind.
    const std::vector<std::pair<TargetKind, std::string>> plainNames{
        {TargetKind::systemVolume, "System Volume"},
        {TargetKind::spotifyVolume, "Spotify"},
        {TargetKind::appleMusicVolume, "Music player"},
        {TargetKind::uaConsole, "UA Console"},
        {TargetKind::keyboard, "Keyboard"},
        {TargetKind::shortcut, "Shortcut"},
        {TargetKind::hueLight, "Hue"},
        {TargetKind::command, "Command"},
        {TargetKind::wheel, "Wheel"},
        {TargetKind::obs, "OBS"},
        {TargetKind::midi, "MIDI"},
        {TargetKind::daw, "DAW"},
        {TargetKind::live, "Live"},
        {TargetKind::radioRA2, "RadioRA 2"},
        {TargetKind::app, "Veldrin"},
        {TargetKind::shift, "Shift"},
        {TargetKind::appLink, "App"},
    };
    for (const auto& [kind, expected] : plainNames) {
        EncoderMapping m = mapping(kind);
        m.isLocked = true;
        m.dawPush = DAWPush::mute;
        EXPECT_EQ(automaticLabel(m, sources, nullptr), expected) << rawValue(kind);
    }
    EXPECT_EQ(automaticLabel(mapping(TargetKind::none), sources, nullptr), "Unassigned");
}

TEST(AutomaticLabel, KindsNamedByTheirOwnSettings) {
    FakeLabelSources none;
    expectLabels(
        {
            {"system volume", [](auto& m) { m.kind = TargetKind::systemVolume; }, "System Volume"},
            {"shift", [](auto& m) { m.kind = TargetKind::shift; }, "Shift"},
            {"keyboard volume keys",
             [](auto& m) {
                 m.kind = TargetKind::keyboard;
                 m.keyTurnRight = media(MediaKey::volumeUp);
                 m.keyTurnLeft = media(MediaKey::volumeDown);
             },
             "Volume"},
            {"keyboard volume keys swapped",
             [](auto& m) {
                 m.kind = TargetKind::keyboard;
                 m.keyTurnRight = media(MediaKey::volumeDown);
                 m.keyTurnLeft = media(MediaKey::volumeUp);
             },
             "Volume Down / Volume Up"},
            {"keyboard track keys",
             [](auto& m) {
                 m.kind = TargetKind::keyboard;
                 m.keyTurnRight = media(MediaKey::next);
                 m.keyTurnLeft = media(MediaKey::previous);
             },
             "Tracks"},
            {"keyboard brightness keys",
             [](auto& m) {
                 m.kind = TargetKind::keyboard;
                 m.keyTurnRight = media(MediaKey::brightnessUp);
                 m.keyTurnLeft = media(MediaKey::brightnessDown);
             },
             "Brightness"},
            {"keyboard right key only",
             [](auto& m) {
                 m.kind = TargetKind::keyboard;
                 m.keyTurnRight = media(MediaKey::mute);
                 m.keyPush = media(MediaKey::playPause);
             },
             "Mute"},
            {"keyboard push key only",
             [](auto& m) {
                 m.kind = TargetKind::keyboard;
                 m.keyPush = media(MediaKey::playPause);
             },
             "Play/Pause"},
            {"keyboard without keys", [](auto& m) { m.kind = TargetKind::keyboard; }, "Keyboard"},
            {"shortcut kept as stored",
             [](auto& m) {
                 m.kind = TargetKind::shortcut;
                 m.turnShortcut = "  Lights ";
             },
             "  Lights "},
            {"shortcut push first",
             [](auto& m) {
                 m.kind = TargetKind::shortcut;
                 m.parameter = "Push";
                 m.statusShortcut = "Status";
             },
             "Push"},
            {"shortcut empty", [](auto& m) { m.kind = TargetKind::shortcut; }, "Shortcut"},
            {"wheel with three items",
             [](auto& m) {
                 m.kind = TargetKind::wheel;
                 m.wheelItems = {GestureAction::none(), GestureAction::none(),
                                 GestureAction::none()};
             },
             "Wheel · 3"},
            {"wheel without items", [](auto& m) { m.kind = TargetKind::wheel; }, "Wheel"},
            {"wheel of outputs",
             [](auto& m) {
                 m.kind = TargetKind::wheel;
                 m.wheelSource = WheelSource::audioOutputs;
             },
             "Audio Outputs"},
            {"wheel of running apps",
             [](auto& m) {
                 m.kind = TargetKind::wheel;
                 m.wheelSource = WheelSource::runningApps;
             },
             "Running Apps"},
            {"app switcher",
             [](auto& m) {
                 m.kind = TargetKind::wheel;
                 m.wheelSource = WheelSource::appSwitcher;
             },
             "App Switcher"},
            {"obs scene wheel source",
             [](auto& m) {
                 m.kind = TargetKind::wheel;
                 m.wheelSource = WheelSource::obsScenes;
             },
             "OBS Scenes"},
            {"setups wheel",
             [](auto& m) {
                 m.kind = TargetKind::wheel;
                 m.wheelSource = WheelSource::setups;
             },
             "Setups"},
            {"scenes wheel",
             [](auto& m) {
                 m.kind = TargetKind::wheel;
                 m.wheelSource = WheelSource::scenes;
             },
             "Scenes"},
        },
        none);
}

TEST(AutomaticLabel, CommandsAreNamedByTheirProgramOnly) {
    FakeLabelSources none;
    const auto command = [](std::string push, std::string turn = {}, std::string status = {}) {
        return [=](EncoderMapping& m) {
            m.kind = TargetKind::command;
            m.parameter = push;
            m.turnShortcut = turn;
            m.statusShortcut = status;
        };
    };
    expectLabels(
        {
            {"trimmed", command("  say hi\t"), "Command · say"},
            {"blank push falls to the turn", command("   ", "/usr/bin/amixer set Master 5%+"),
             "Command · amixer"},
            {"status last", command("", "", "pactl get-sink-mute 0"), "Command · pactl"},
            {"secret arguments stay out",
             command("curl -H 'Authorization: Bearer s3cret' https://x"), "Command · curl"},
            {"variable assignments skipped", command("TOKEN=abc LANG=C ./sync.sh --all"),
             "Command · sync.sh"},
            {"quoted program", command("\"/opt/My Tools/run\" now"), "Command · run"},
            {"only assignments", command("A=1 B=2"), "Command"},
            {"all blank", command(" ", "\t", ""), "Command"},
        },
        none);
}

TEST(AutomaticLabel, HueAndOBSFallBackToTheirWords) {
    FakeLabelSources sources;
    sources.hue["7"] = "Desk";
    sources.hue["group:2"] = "Living Room";
    const auto hue = [](std::string id, HueControl control) {
        return [=](EncoderMapping& m) {
            m.kind = TargetKind::hueLight;
            m.parameter = id;
            m.hueControl = control;
        };
    };
    const auto obs = [](OBSTurn turn, OBSPush push, std::string input = {}, std::string scene = {},
                        std::string item = {}) {
        return [=](EncoderMapping& m) {
            m.kind = TargetKind::obs;
            m.obsTurn = turn;
            m.obsPush = push;
            m.obsInput = input;
            m.obsScene = scene;
            m.obsItem = item;
        };
    };
    expectLabels(
        {
            {"known light", hue("7", HueControl::brightness), "Desk"},
            {"known room colour", hue("group:2", HueControl::color), "Living Room · Color"},
            {"unknown light colour", hue("9", HueControl::color), "Hue · Color"},
            {"saturation", hue("7", HueControl::saturation), "Desk · Saturation"},
            {"temperature", hue("7", HueControl::temperature), "Desk · Color temperature"},
            {"obs scene wheel", obs(OBSTurn::sceneWheel, OBSPush::none), "OBS Scenes"},
            {"obs volume", obs(OBSTurn::volume, OBSPush::mute, "Mic"), "Mic"},
            {"obs volume without input mutes", obs(OBSTurn::volume, OBSPush::mute), "Mute"},
            {"obs volume without input, no push", obs(OBSTurn::volume, OBSPush::none), "OBS"},
            {"obs scene", obs(OBSTurn::none, OBSPush::scene, "", "Intro"), "Intro"},
            {"obs scene unnamed", obs(OBSTurn::none, OBSPush::scene), "Scene"},
            {"obs source", obs(OBSTurn::none, OBSPush::sourceVisible, "", "", "Cam"), "Cam"},
            {"obs source unnamed", obs(OBSTurn::none, OBSPush::sourceVisible), "Source"},
            {"obs filter unnamed", obs(OBSTurn::none, OBSPush::filter), "Filter"},
            {"obs stream", obs(OBSTurn::none, OBSPush::stream), "Stream"},
            {"obs replay", obs(OBSTurn::none, OBSPush::saveReplay), "Save Replay"},
        },
        sources);
}

TEST(AutomaticLabel, MIDIDefaultsFollowTheControlsPlace) {
    FakeLabelSources none;
    const auto midi = [](std::int64_t id, MIDITurnMode turn, MIDIPushKind push) {
        EncoderMapping m = mapping(TargetKind::midi, id);
        m.midiTurn = turn;
        m.midiPush = push;
        return m;
    };
    // Bank 2 (slot 16), default channel and CC.
    EXPECT_EQ(automaticLabel(midi(16, MIDITurnMode::absolute, MIDIPushKind::note), none, nullptr),
              "MIDI Ch 2 · CC 20");
    // The Shift layer of bank 1 uses channels 5–8.
    EXPECT_EQ(
        automaticLabel(midi(256 + 3, MIDITurnMode::relative, MIDIPushKind::none), none, nullptr),
        "MIDI Ch 5 · CC 23");
    EXPECT_EQ(automaticLabel(midi(2, MIDITurnMode::none, MIDIPushKind::note), none, nullptr),
              "MIDI Ch 1 · Note 38");
    EXPECT_EQ(automaticLabel(midi(2, MIDITurnMode::none, MIDIPushKind::none), none, nullptr),
              "MIDI Ch 1 · CC 38");
    EncoderMapping set = midi(2, MIDITurnMode::none, MIDIPushKind::cc);
    set.midiChannel = 11;
    set.midiPushNumber = 100;
    EXPECT_EQ(automaticLabel(set, none, nullptr), "MIDI Ch 11 · CC 100");
}

TEST(AutomaticLabel, UAConsoleNamesChannelAndControl) {
    FakeLabelSources sources;
    sources.uaChannels["/devices/0/inputs/1"] = "Vocals";
    sources.uaControls[{"/devices/0/inputs/1", "sends/0/GainTapered"}] = "Send Reverb";
    const auto ua = [](std::string channel, std::string turn, std::string push = {}) {
        return [=](EncoderMapping& m) {
            m.kind = TargetKind::uaConsole;
            m.parameter = channel;
            m.uaTurn = turn;
            m.uaPush = push;
        };
    };
    expectLabels(
        {
            {"no channel", ua("", "Mute"), "UA Console"},
            {"unknown channel mute", ua("/devices/0/inputs/9", "", "Mute"), "UA Channel · Mute"},
            {"fader alone", ua("/devices/0/inputs/1", "FaderLevelTapered", "Mute"), "Vocals"},
            {"monitor level alone", ua("/devices/0/inputs/1", "CRMonitorLevelTapered"), "Vocals"},
            {"no control", ua("/devices/0/inputs/1", ""), "Vocals"},
            {"channel's own label", ua("/devices/0/inputs/1", "sends/0/GainTapered"),
             "Vocals · Send Reverb"},
            {"generic send", ua("/devices/0/inputs/1", "sends/2/GainTapered"), "Vocals · Send 3"},
            {"generic plug-in", ua("/devices/0/inputs/1", "", "effects/1/Power"),
             "Vocals · Plugin 2 On"},
            {"generic preamp", ua("/devices/0/inputs/1", "preamps/0/GainTapered"),
             "Vocals · Preamp Gain"},
            {"generic parameter", ua("/devices/0/inputs/1", "effects/0/parameters/3/value"),
             "Vocals · Plugin 1 Parameter 4"},
            {"alt monitor", ua("/devices/0/inputs/1", "", "/devices/0/AltMonSelection"),
             "Vocals · Alt Monitor"},
            {"other path", ua("/devices/0/inputs/1", "Something/Odd"), "Vocals · Odd"},
        },
        sources);
}

TEST(AutomaticLabel, LogicStripsFollowLogicsNamesAndAssignment) {
    FakeLabelSources sources;
    const auto daw = [](std::int64_t strip, DAWTurn turn, DAWPush push) {
        EncoderMapping m = mapping(TargetKind::daw);
        m.dawStrip = strip;
        m.dawTurn = turn;
        m.dawPush = push;
        return m;
    };
    const EncoderMapping pan = daw(3, DAWTurn::pan, DAWPush::none);
    EXPECT_EQ(automaticLabel(pan, sources, nullptr), "Track 3 · Pan");
    sources.assignment = MackieAssignment::pan;
    EXPECT_EQ(automaticLabel(pan, sources, nullptr), "Track 3 · Pan");
    sources.assignment = MackieAssignment::sends;
    EXPECT_EQ(automaticLabel(pan, sources, nullptr), "Track 3");

    sources.mackieStrips[{1, 0}] = "Vocals";  // track 9: the first strip of the first extender
    sources.mackieStrips[{3, 7}] = "Last";    // track 32
    EXPECT_EQ(automaticLabel(daw(9, DAWTurn::none, DAWPush::recordArm), sources, nullptr),
              "Vocals · Record Arm");
    EXPECT_EQ(automaticLabel(daw(9, DAWTurn::volume, DAWPush::mute), sources, nullptr), "Vocals");
    EXPECT_EQ(automaticLabel(daw(40, DAWTurn::volume, DAWPush::none), sources, nullptr), "Last");
    EXPECT_EQ(automaticLabel(daw(5, DAWTurn::none, DAWPush::none), sources, nullptr), "Track 5");
    EXPECT_EQ(automaticLabel(daw(5, DAWTurn::none, DAWPush::nextTrack), sources, nullptr),
              "Next Track");
    EXPECT_EQ(automaticLabel(daw(5, DAWTurn::none, DAWPush::panMode), sources, nullptr),
              "V-Pots: Pan");
    EXPECT_EQ(automaticLabel(daw(5, DAWTurn::none, DAWPush::nameValue), sources, nullptr),
              "Name / Value");
    // A turn wins over a global press.
    EXPECT_EQ(automaticLabel(daw(5, DAWTurn::volume, DAWPush::nextTrack), sources, nullptr),
              "Track 5");
}

TEST(AutomaticLabel, LiveNamesTracksParametersAndReturns) {
    FakeLabelSources sources;
    const auto live = [](LiveTurn turn, std::int64_t track = 0, std::int64_t parameter = 1,
                         LivePush push = LivePush::none) {
        return [=](EncoderMapping& m) {
            m.kind = TargetKind::live;
            m.liveTurn = turn;
            m.liveTrack = track;
            m.liveParameter = parameter;
            m.livePush = push;
        };
    };
    sources.liveReturns = {"Reverb", "Delay"};
    expectLabels(
        {
            {"box place unreported", live(LiveTurn::volume, -2), "Box 2"},
            {"selected track", live(LiveTurn::pan, 0), "Selected Track · Pan"},
            {"track unreported", live(LiveTurn::volume, 4), "Track 4"},
            {"parameter 0 without parameters", live(LiveTurn::parameter, 0, 0), "Parameter 1"},
            {"page parameter", live(LiveTurn::bankParameter, 0, 2), "Page Parameter 2"},
            {"send beyond the returns", live(LiveTurn::sendC, 1), "Track 1 · Send C"},
            {"named send", live(LiveTurn::sendB, 1), "Track 1 · Delay"},
            {"master", live(LiveTurn::master), "Master"},
            {"cue", live(LiveTurn::cue), "Cue"},
            {"nothing", live(LiveTurn::none), "Ableton Live"},
            {"global press", live(LiveTurn::none, 3, 1, LivePush::play), "Play / Stop"},
            {"track press", live(LiveTurn::none, 2, 1, LivePush::toggleParameter),
             "Track 2 · Toggle the Parameter"},
        },
        sources);

    sources.liveTracks[-1] = "Drums";
    sources.liveParameters = {"Cutoff", "Resonance"};
    sources.livePage = {std::nullopt, std::string("Drive")};
    expectLabels(
        {
            {"reported track", live(LiveTurn::none, -1, 1, LivePush::solo), "Drums · Solo"},
            {"reported parameter", live(LiveTurn::parameter, 0, 2), "Resonance"},
            {"parameter beyond the list", live(LiveTurn::parameter, 0, 3), "Parameter 3"},
            {"absent page entry", live(LiveTurn::bankParameter, 0, 1), "Page Parameter 1"},
            {"present page entry", live(LiveTurn::bankParameter, 0, 2), "Drive"},
        },
        sources);
}

TEST(AutomaticLabel, RadioRA2AndAppLink) {
    FakeLabelSources sources;
    sources.ra2Outputs[5] = {"Pendant", ""};
    sources.ra2Outputs[6] = {"Sconce", "Hall"};
    sources.ra2Buttons[{20, 3}] = {"", "Scene 1"};
    sources.linkApps["org.example.mixer"] = "Mixer";
    sources.linkControls[{"org.example.mixer", "gain"}] = "Gain";
    const auto ra2 = [](std::int64_t id, std::int64_t button) {
        return [=](EncoderMapping& m) {
            m.kind = TargetKind::radioRA2;
            m.ra2ID = id;
            m.ra2Button = button;
        };
    };
    const auto link = [](std::string app, std::string control) {
        return [=](EncoderMapping& m) {
            m.kind = TargetKind::appLink;
            m.linkApp = app;
            m.linkControl = control;
        };
    };
    expectLabels(
        {
            {"output id 0", ra2(0, 0), "RadioRA 2"},
            {"unknown output", ra2(12, 0), "RadioRA 2 12"},
            {"output without area", ra2(5, 0), "Pendant"},
            {"output with area", ra2(6, 0), "Hall · Sconce"},
            {"keypad button, empty keypad", ra2(20, 3), " · Scene 1"},
            {"unknown button", ra2(20, 4), "Keypad Button"},
            {"known control", link("org.example.mixer", "gain"), "Gain"},
            {"unknown control", link("org.example.mixer", "pan"), "pan"},
            {"known app", link("org.example.mixer", ""), "Mixer"},
            {"nothing chosen", link("", ""), "Other Apps"},
        },
        sources);
}

TEST(AutomaticLabel, AppActionsUseTheEnginesNames) {
    test::EngineFixture fixture;
    ControlEngine& engine = fixture.make();
    const Uuid setup = engine.setups().saveSetup("Studio");
    const Uuid scene = engine.scenes().saveSnapshot(std::string("Evening")).id;
    engine.modifyConfig([](AppConfig& config) { config.bankNames[1] = "  Drums "; });
    FakeLabelSources none;

    const auto app = [](AppPress press, AppTurn turn = AppTurn::none) {
        EncoderMapping m = mapping(TargetKind::app);
        m.appPress = press;
        m.appTurn = turn;
        return m;
    };
    EncoderMapping toSetup = app(AppPress::switchSetup);
    toSetup.appSetup = setup;
    EncoderMapping toScene = app(AppPress::recallScene);
    toScene.appScene = scene;
    EncoderMapping toBank = app(AppPress::goToBank);
    toBank.appBank = 1;
    EncoderMapping toUnnamedBank = app(AppPress::goToBank);
    toUnnamedBank.appBank = 2;
    EncoderMapping toMissingSetup = app(AppPress::switchSetup);
    toMissingSetup.appSetup = scene;

    EXPECT_EQ(automaticLabel(toSetup, none, &engine), "Setup: Studio");
    EXPECT_EQ(automaticLabel(toSetup, none, nullptr), "Switch Setup");
    EXPECT_EQ(automaticLabel(toMissingSetup, none, &engine), "Switch Setup");
    EXPECT_EQ(automaticLabel(app(AppPress::switchSetup), none, &engine), "Switch Setup");
    EXPECT_EQ(automaticLabel(toScene, none, &engine), "Scene: Evening");
    EXPECT_EQ(automaticLabel(toScene, none, nullptr), "Recall Scene");
    EXPECT_EQ(automaticLabel(toBank, none, &engine), "Go to Drums");
    EXPECT_EQ(automaticLabel(toBank, none, nullptr), "Go to Bank 2");
    EXPECT_EQ(automaticLabel(toUnnamedBank, none, &engine), "Go to Bank 3");
    EXPECT_EQ(automaticLabel(app(AppPress::none), none, &engine), "Veldrin");
    EXPECT_EQ(automaticLabel(app(AppPress::saveScene), none, nullptr), "Save a New Scene");
    EXPECT_EQ(automaticLabel(app(AppPress::toggleMeterView), none, nullptr), "Meter View");
    // The turn wins over the press.
    EXPECT_EQ(automaticLabel(app(AppPress::goToBank, AppTurn::setups), none, &engine), "Setups");
    EXPECT_EQ(automaticLabel(app(AppPress::none, AppTurn::scenes), none, nullptr), "Scenes");
}

}  // namespace
}  // namespace veldrin::automatic_label_tests
