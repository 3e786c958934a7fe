#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Support/EnumTableExpectations.h"
#include "VeldrinCore/Model/TargetOptions.h"

namespace veldrin::test::target_options_tests {
namespace {

template <typename E>
struct PlainRow {
    E value;
    std::string_view raw;
    std::string_view label;
};

TEST(TargetOptions, PushModeCasesLabelsAndFlags) {
    struct Row {
        PushMode value;
        std::string_view raw;
        std::string_view label;
        bool isToggle;
        bool usesNotes;
    };
    using E = PushMode;
    // value, raw, label, isToggle, usesNotes
    const std::vector<Row> rows{
        {E::ccToggle, "ccToggle", "CC Toggle", true, false},
        {E::ccHold, "ccHold", "CC Hold", false, false},
        {E::noteToggle, "noteToggle", "Note Toggle", true, true},
        {E::noteHold, "noteHold", "Note Hold", false, true},
    };
    expectCasesMatch(rows);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.raw));
        EXPECT_EQ(isToggle(row.value), row.isToggle);
        EXPECT_EQ(usesNotes(row.value), row.usesNotes);
    }
}

TEST(TargetOptions, IndicatorModeCasesAndLabels) {
    using E = IndicatorMode;
    const std::vector<PlainRow<E>> rows{
        {E::state, "state", "LED = state"},
        {E::inverted, "inverted", "LED inverted"},
        {E::twister, "twister", "Twister LED"},
    };
    expectCasesMatch(rows);
}

TEST(TargetOptions, HueControlCasesAndLabels) {
    using E = HueControl;
    const std::vector<PlainRow<E>> rows{
        {E::brightness, "brightness", "Brightness"},
        {E::color, "color", "Color"},
        {E::saturation, "saturation", "Saturation"},
        {E::temperature, "temperature", "Color temperature"},
    };
    expectCasesMatch(rows);
}

TEST(TargetOptions, RingStyleCasesAndLabels) {
    using E = RingStyle;
    const std::vector<PlainRow<E>> rows{
        {E::dot, "dot", "Dot"},
        {E::bar, "bar", "Bar"},
        {E::blendedBar, "blendedBar", "Blended Bar"},
        {E::spread, "spread", "Spread"},
    };
    expectCasesMatch(rows);
}

TEST(TargetOptions, PanDisplayCasesAndLabels) {
    using E = PanDisplay;
    const std::vector<PlainRow<E>> rows{
        {E::automatic, "automatic", "Automatic"},
        {E::shiftLayer, "shiftLayer", "Shift layer"},
        {E::channelPan, "channelPan", "Channel pan"},
        {E::nothing, "nothing", "Nothing"},
    };
    expectCasesMatch(rows);
}

TEST(TargetOptions, PushTurnActionCasesAndLabels) {
    using E = PushTurnAction;
    const std::vector<PlainRow<E>> rows{
        {E::none, "none", "Nothing"},
        {E::fine, "fine", "Fine adjust"},
        {E::alternate, "alternate", "Shift layer"},
    };
    expectCasesMatch(rows);
}

TEST(TargetOptions, WheelSourceCasesAndLabels) {
    using E = WheelSource;
    const std::vector<PlainRow<E>> rows{
        {E::custom, "custom", "My Items"},
        {E::audioOutputs, "audioOutputs", "Audio Outputs"},
        {E::runningApps, "runningApps", "Running Apps"},
        {E::appSwitcher, "appSwitcher", "App Switcher"},
        {E::obsScenes, "obsScenes", "OBS Scenes"},
        {E::setups, "setups", "Setups"},
        {E::scenes, "scenes", "Scenes"},
    };
    expectCasesMatch(rows);
}

TEST(TargetOptions, OBSTurnCasesAndLabels) {
    using E = OBSTurn;
    const std::vector<PlainRow<E>> rows{
        {E::none, "none", "Nothing"},
        {E::volume, "volume", "Volume"},
        {E::sceneWheel, "sceneWheel", "Scene Wheel"},
    };
    expectCasesMatch(rows);
}

TEST(TargetOptions, OBSPushCasesLabelsAndFlags) {
    struct Row {
        OBSPush value;
        std::string_view raw;
        std::string_view label;
        std::string_view shortLabel;
        bool usesInput;
        bool usesScene;
    };
    using E = OBSPush;
    // value, raw, label, shortLabel, usesInput, usesScene
    const std::vector<Row> rows{
        {E::none, "none", "Nothing", "OBS", false, false},
        {E::mute, "mute", "Mute", "Mute", true, false},
        {E::stream, "stream", "Start / Stop Streaming", "Stream", false, false},
        {E::record, "record", "Start / Stop Recording", "Record", false, false},
        {E::virtualCam, "virtualCam", "Virtual Camera", "Virtual Cam", false, false},
        {E::replayBuffer, "replayBuffer", "Replay Buffer On / Off", "Replay Buffer", false, false},
        {E::saveReplay, "saveReplay", "Save Replay", "Save Replay", false, false},
        {E::studioMode, "studioMode", "Studio Mode", "Studio Mode", false, false},
        {E::scene, "scene", "Switch to Scene", "Scene", false, true},
        {E::sourceVisible, "sourceVisible", "Show / Hide Source", "Source", false, true},
        {E::filter, "filter", "Filter On / Off", "Filter", true, false},
    };
    expectCasesMatch(rows);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.raw));
        EXPECT_EQ(shortLabel(row.value), row.shortLabel);
        EXPECT_EQ(usesInput(row.value), row.usesInput);
        EXPECT_EQ(usesScene(row.value), row.usesScene);
    }
}

TEST(TargetOptions, MIDITurnModeCasesAndLabels) {
    using E = MIDITurnMode;
    const std::vector<PlainRow<E>> rows{
        {E::none, "none", "Nothing"},
        {E::absolute, "absolute", "Absolute (0–127)"},
        {E::relative, "relative", "Relative (1 / 127)"},
    };
    expectCasesMatch(rows);
}

TEST(TargetOptions, MIDIPushKindCasesAndLabels) {
    using E = MIDIPushKind;
    const std::vector<PlainRow<E>> rows{
        {E::none, "none", "Nothing"},
        {E::note, "note", "Note"},
        {E::cc, "cc", "CC"},
    };
    expectCasesMatch(rows);
}

TEST(TargetOptions, DAWTurnCasesAndLabels) {
    using E = DAWTurn;
    const std::vector<PlainRow<E>> rows{
        {E::none, "none", "Nothing"},
        {E::volume, "volume", "Volume"},
        {E::pan, "pan", "V-Pot (Pan, Plug-in…)"},
    };
    expectCasesMatch(rows);
}

TEST(TargetOptions, DAWPushCasesLabelsAndFlags) {
    struct Row {
        DAWPush value;
        std::string_view raw;
        std::string_view label;
        bool navigates;
        bool setsMode;
        bool isCursor;
        bool isGlobal;
    };
    using E = DAWPush;
    // value, raw, label, navigates, setsMode, isCursor, isGlobal
    const std::vector<Row> rows{
        {E::none, "none", "Nothing", false, false, false, false},
        {E::mute, "mute", "Mute", false, false, false, false},
        {E::solo, "solo", "Solo", false, false, false, false},
        {E::recordArm, "recordArm", "Record Arm", false, false, false, false},
        {E::select, "select", "Select", false, false, false, false},
        {E::vpotPress, "vpotPress", "V-Pot Press", false, false, false, false},
        {E::previousBank, "previousBank", "Previous 8 Tracks", true, false, false, true},
        {E::nextBank, "nextBank", "Next 8 Tracks", true, false, false, true},
        {E::previousTrack, "previousTrack", "Previous Track", true, false, false, true},
        {E::nextTrack, "nextTrack", "Next Track", true, false, false, true},
        {E::panMode, "panMode", "V-Pots: Pan", false, true, false, true},
        {E::pluginMode, "pluginMode", "V-Pots: Plug-in", false, true, false, true},
        {E::eqMode, "eqMode", "V-Pots: EQ", false, true, false, true},
        {E::sendsMode, "sendsMode", "V-Pots: Sends", false, true, false, true},
        {E::instrumentMode, "instrumentMode", "V-Pots: Instrument", false, true, false, true},
        {E::trackMode, "trackMode", "V-Pots: Track", false, true, false, true},
        {E::flip, "flip", "Flip (V-Pots ↔ Faders)", false, true, false, true},
        {E::cursorUp, "cursorUp", "Cursor Up (Insert Slot)", false, false, true, true},
        {E::cursorDown, "cursorDown", "Cursor Down (Insert Slot)", false, false, true, true},
        {E::cursorLeft, "cursorLeft", "Cursor Left (Parameters)", false, false, true, true},
        {E::cursorRight, "cursorRight", "Cursor Right (Parameters)", false, false, true, true},
        {E::nameValue, "nameValue", "Name / Value", false, false, true, true},
    };
    expectCasesMatch(rows);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.raw));
        EXPECT_EQ(navigates(row.value), row.navigates);
        EXPECT_EQ(setsMode(row.value), row.setsMode);
        EXPECT_EQ(isCursor(row.value), row.isCursor);
        EXPECT_EQ(isGlobal(row.value), row.isGlobal);
    }
}

TEST(TargetOptions, LiveTurnCasesLabelsAndFlags) {
    struct Row {
        LiveTurn value;
        std::string_view raw;
        std::string_view label;
        bool usesTrack;
        bool usesParameter;
        std::optional<int> send;
    };
    using E = LiveTurn;
    // value, raw, label, usesTrack, usesParameter, send
    const std::vector<Row> rows{
        {E::none, "none", "Nothing", false, false, std::nullopt},
        {E::parameter, "parameter", "Selected Device's Parameter", false, true, std::nullopt},
        {E::bankParameter, "bankParameter", "Selected Device's Page Parameter", false, true,
         std::nullopt},
        {E::volume, "volume", "Track Volume", true, false, std::nullopt},
        {E::pan, "pan", "Track Pan", true, false, std::nullopt},
        {E::sendA, "sendA", "Track Send A", true, false, 0},
        {E::sendB, "sendB", "Track Send B", true, false, 1},
        {E::sendC, "sendC", "Track Send C", true, false, 2},
        {E::sendD, "sendD", "Track Send D", true, false, 3},
        {E::master, "master", "Master Volume", false, false, std::nullopt},
        {E::cue, "cue", "Cue (Preview) Volume", false, false, std::nullopt},
    };
    expectCasesMatch(rows);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.raw));
        EXPECT_EQ(usesTrack(row.value), row.usesTrack);
        EXPECT_EQ(usesParameter(row.value), row.usesParameter);
        EXPECT_EQ(send(row.value), row.send);
    }
}

TEST(TargetOptions, LivePushCasesLabelsAndFlags) {
    struct Row {
        LivePush value;
        std::string_view raw;
        std::string_view label;
        bool usesTrack;
        bool isGlobal;
    };
    using E = LivePush;
    // value, raw, label, usesTrack, isGlobal
    const std::vector<Row> rows{
        {E::none, "none", "Nothing", false, false},
        {E::mute, "mute", "Mute", true, false},
        {E::solo, "solo", "Solo", true, false},
        {E::arm, "arm", "Arm", true, false},
        {E::select, "select", "Select Track", true, false},
        {E::toggleParameter, "toggleParameter", "Toggle the Parameter", false, false},
        {E::play, "play", "Play / Stop", false, true},
        {E::stop, "stop", "Stop", false, true},
        {E::record, "record", "Record", false, true},
        {E::metronome, "metronome", "Metronome", false, true},
        {E::previousTrack, "previousTrack", "Previous Track", false, true},
        {E::nextTrack, "nextTrack", "Next Track", false, true},
        {E::previousDevice, "previousDevice", "Previous Device", false, true},
        {E::nextDevice, "nextDevice", "Next Device", false, true},
        {E::previousPage, "previousPage", "Previous Parameter Page", false, true},
        {E::nextPage, "nextPage", "Next Parameter Page", false, true},
        {E::deviceOn, "deviceOn", "Device On / Off", false, true},
        {E::lockDevice, "lockDevice", "Lock to Device", false, true},
        {E::boxLeft, "boxLeft", "Move Box Left", false, true},
        {E::boxRight, "boxRight", "Move Box Right", false, true},
        {E::previousBoxPage, "previousBoxPage", "Box: Previous 8 Tracks", false, true},
        {E::nextBoxPage, "nextBoxPage", "Box: Next 8 Tracks", false, true},
    };
    expectCasesMatch(rows);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.raw));
        EXPECT_EQ(usesTrack(row.value), row.usesTrack);
        EXPECT_EQ(isGlobal(row.value), row.isGlobal);
    }
}

TEST(TargetOptions, AppPressCasesAndLabels) {
    using E = AppPress;
    const std::vector<PlainRow<E>> rows{
        {E::none, "none", "Nothing"},
        {E::switchSetup, "switchSetup", "Switch to a Setup"},
        {E::nextSetup, "nextSetup", "Next Setup"},
        {E::previousSetup, "previousSetup", "Previous Setup"},
        {E::recallScene, "recallScene", "Recall a Scene"},
        {E::nextScene, "nextScene", "Next Scene"},
        {E::previousScene, "previousScene", "Previous Scene"},
        {E::saveScene, "saveScene", "Save a New Scene"},
        {E::toggleShift, "toggleShift", "Shift"},
        {E::toggleMeterView, "toggleMeterView", "Meter View"},
        {E::nextBank, "nextBank", "Next Bank"},
        {E::previousBank, "previousBank", "Previous Bank"},
        {E::goToBank, "goToBank", "Go to a Bank"},
    };
    expectCasesMatch(rows);
}

TEST(TargetOptions, AppTurnCasesAndLabels) {
    using E = AppTurn;
    const std::vector<PlainRow<E>> rows{
        {E::none, "none", "Nothing"},
        {E::setups, "setups", "Setups Wheel"},
        {E::scenes, "scenes", "Scenes Wheel"},
    };
    expectCasesMatch(rows);
}
}  // namespace
}  // namespace veldrin::test::target_options_tests
