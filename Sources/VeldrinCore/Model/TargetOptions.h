#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "VeldrinCore/Foundation/EnumTable.h"

// The option vocabularies of a control mapping: what a press and a turn do for each kind of
// target. Each is stored by its raw value (the case name); labels are what the user sees.

namespace veldrin {

// What the control's switch sends and how a press acts.
enum class PushMode {
    ccToggle,
    ccHold,
    noteToggle,
    noteHold,
};

struct PushModeEntry {
    PushMode value;
    std::string_view raw;
    std::string_view label;
    bool isToggle;
    bool usesNotes;
};

template <>
struct EnumTable<PushMode> {
    using E = PushMode;
    static constexpr std::array<PushModeEntry, 4> entries{{
        {E::ccToggle, "ccToggle", "CC Toggle", true, false},
        {E::ccHold, "ccHold", "CC Hold", false, false},
        {E::noteToggle, "noteToggle", "Note Toggle", true, true},
        {E::noteHold, "noteHold", "Note Hold", false, true},
    }};
};
static_assert(isInDeclarationOrder<PushMode>());

// The switch sends one message per press, its value alternating between on and off.
bool isToggle(PushMode mode);
// The switch sends Note messages instead of Control Changes.
bool usesNotes(PushMode mode);

// How the control's switch LED shows the target.
enum class IndicatorMode {
    state,
    inverted,
    twister,
};

template <>
struct EnumTable<IndicatorMode> {
    using E = IndicatorMode;
    static constexpr std::array<EnumEntry<IndicatorMode>, 3> entries{{
        {E::state, "state", "LED = state"},
        {E::inverted, "inverted", "LED inverted"},
        {E::twister, "twister", "Twister LED"},
    }};
};
static_assert(isInDeclarationOrder<IndicatorMode>());

// What a Philips Hue knob turns.
enum class HueControl {
    brightness,
    color,
    saturation,
    temperature,
};

template <>
struct EnumTable<HueControl> {
    using E = HueControl;
    static constexpr std::array<EnumEntry<HueControl>, 4> entries{{
        {E::brightness, "brightness", "Brightness"},
        {E::color, "color", "Color"},
        {E::saturation, "saturation", "Saturation"},
        {E::temperature, "temperature", "Color temperature"},
    }};
};
static_assert(isInDeclarationOrder<HueControl>());

// How a Twister ring draws the value.
enum class RingStyle {
    dot,
    bar,
    blendedBar,
    spread,
};

template <>
struct EnumTable<RingStyle> {
    using E = RingStyle;
    static constexpr std::array<EnumEntry<RingStyle>, 4> entries{{
        {E::dot, "dot", "Dot"},
        {E::bar, "bar", "Bar"},
        {E::blendedBar, "blendedBar", "Blended Bar"},
        {E::spread, "spread", "Spread"},
    }};
};
static_assert(isInDeclarationOrder<RingStyle>());

// What a control shows as its second value.
enum class PanDisplay {
    automatic,
    shiftLayer,
    channelPan,
    nothing,
};

template <>
struct EnumTable<PanDisplay> {
    using E = PanDisplay;
    static constexpr std::array<EnumEntry<PanDisplay>, 4> entries{{
        {E::automatic, "automatic", "Automatic"},
        {E::shiftLayer, "shiftLayer", "Shift layer"},
        {E::channelPan, "channelPan", "Channel pan"},
        {E::nothing, "nothing", "Nothing"},
    }};
};
static_assert(isInDeclarationOrder<PanDisplay>());

// What turning the knob does while its switch is held.
enum class PushTurnAction {
    none,
    fine,
    alternate,
};

template <>
struct EnumTable<PushTurnAction> {
    using E = PushTurnAction;
    static constexpr std::array<EnumEntry<PushTurnAction>, 3> entries{{
        {E::none, "none", "Nothing"},
        {E::fine, "fine", "Fine adjust"},
        {E::alternate, "alternate", "Shift layer"},
    }};
};
static_assert(isInDeclarationOrder<PushTurnAction>());

// Where a wheel's items come from.
enum class WheelSource {
    custom,
    audioOutputs,
    runningApps,
    appSwitcher,
    obsScenes,
    setups,
    scenes,
};

template <>
struct EnumTable<WheelSource> {
    using E = WheelSource;
    static constexpr std::array<EnumEntry<WheelSource>, 7> entries{{
        {E::custom, "custom", "My Items"},
        {E::audioOutputs, "audioOutputs", "Audio Outputs"},
        {E::runningApps, "runningApps", "Running Apps"},
        {E::appSwitcher, "appSwitcher", "App Switcher"},
        {E::obsScenes, "obsScenes", "OBS Scenes"},
        {E::setups, "setups", "Setups"},
        {E::scenes, "scenes", "Scenes"},
    }};
};
static_assert(isInDeclarationOrder<WheelSource>());

// What a turn does on an OBS target.
enum class OBSTurn {
    none,
    volume,
    sceneWheel,
};

template <>
struct EnumTable<OBSTurn> {
    using E = OBSTurn;
    static constexpr std::array<EnumEntry<OBSTurn>, 3> entries{{
        {E::none, "none", "Nothing"},
        {E::volume, "volume", "Volume"},
        {E::sceneWheel, "sceneWheel", "Scene Wheel"},
    }};
};
static_assert(isInDeclarationOrder<OBSTurn>());

// What a press does on an OBS target.
enum class OBSPush {
    none,
    mute,
    stream,
    record,
    virtualCam,
    replayBuffer,
    saveReplay,
    studioMode,
    scene,
    sourceVisible,
    filter,
};

struct OBSPushEntry {
    OBSPush value;
    std::string_view raw;
    std::string_view label;
    std::string_view shortLabel;
    bool usesInput;
    bool usesScene;
};

template <>
struct EnumTable<OBSPush> {
    using E = OBSPush;
    static constexpr std::array<OBSPushEntry, 11> entries{{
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
    }};
};
static_assert(isInDeclarationOrder<OBSPush>());

// The press's name in automatic control labels ("OBS" for `none`).
std::string_view shortLabel(OBSPush push);
// The press acts on the input named in the mapping's `obsInput`.
bool usesInput(OBSPush push);
// The press acts on the scene named in the mapping's `obsScene`.
bool usesScene(OBSPush push);

// What a turn sends on a MIDI Out target.
enum class MIDITurnMode {
    none,
    absolute,
    relative,
};

template <>
struct EnumTable<MIDITurnMode> {
    using E = MIDITurnMode;
    static constexpr std::array<EnumEntry<MIDITurnMode>, 3> entries{{
        {E::none, "none", "Nothing"},
        {E::absolute, "absolute", "Absolute (0–127)"},
        {E::relative, "relative", "Relative (1 / 127)"},
    }};
};
static_assert(isInDeclarationOrder<MIDITurnMode>());

// What a press sends on a MIDI Out target.
enum class MIDIPushKind {
    none,
    note,
    cc,
};

template <>
struct EnumTable<MIDIPushKind> {
    using E = MIDIPushKind;
    static constexpr std::array<EnumEntry<MIDIPushKind>, 3> entries{{
        {E::none, "none", "Nothing"},
        {E::note, "note", "Note"},
        {E::cc, "cc", "CC"},
    }};
};
static_assert(isInDeclarationOrder<MIDIPushKind>());

// What a turn does on a Logic Pro track (Mackie Control strip).
enum class DAWTurn {
    none,
    volume,
    pan,
};

template <>
struct EnumTable<DAWTurn> {
    using E = DAWTurn;
    static constexpr std::array<EnumEntry<DAWTurn>, 3> entries{{
        {E::none, "none", "Nothing"},
        {E::volume, "volume", "Volume"},
        {E::pan, "pan", "V-Pot (Pan, Plug-in…)"},
    }};
};
static_assert(isInDeclarationOrder<DAWTurn>());

// What a press does on a Logic Pro track.
enum class DAWPush {
    none,
    mute,
    solo,
    recordArm,
    select,
    vpotPress,
    previousBank,
    nextBank,
    previousTrack,
    nextTrack,
    panMode,
    pluginMode,
    eqMode,
    sendsMode,
    instrumentMode,
    trackMode,
    flip,
    cursorUp,
    cursorDown,
    cursorLeft,
    cursorRight,
    nameValue,
};

struct DAWPushEntry {
    DAWPush value;
    std::string_view raw;
    std::string_view label;
    bool navigates;
    bool setsMode;
    bool isCursor;
};

template <>
struct EnumTable<DAWPush> {
    using E = DAWPush;
    static constexpr std::array<DAWPushEntry, 22> entries{{
        {E::none, "none", "Nothing", false, false, false},
        {E::mute, "mute", "Mute", false, false, false},
        {E::solo, "solo", "Solo", false, false, false},
        {E::recordArm, "recordArm", "Record Arm", false, false, false},
        {E::select, "select", "Select", false, false, false},
        {E::vpotPress, "vpotPress", "V-Pot Press", false, false, false},
        {E::previousBank, "previousBank", "Previous 8 Tracks", true, false, false},
        {E::nextBank, "nextBank", "Next 8 Tracks", true, false, false},
        {E::previousTrack, "previousTrack", "Previous Track", true, false, false},
        {E::nextTrack, "nextTrack", "Next Track", true, false, false},
        {E::panMode, "panMode", "V-Pots: Pan", false, true, false},
        {E::pluginMode, "pluginMode", "V-Pots: Plug-in", false, true, false},
        {E::eqMode, "eqMode", "V-Pots: EQ", false, true, false},
        {E::sendsMode, "sendsMode", "V-Pots: Sends", false, true, false},
        {E::instrumentMode, "instrumentMode", "V-Pots: Instrument", false, true, false},
        {E::trackMode, "trackMode", "V-Pots: Track", false, true, false},
        {E::flip, "flip", "Flip (V-Pots ↔ Faders)", false, true, false},
        {E::cursorUp, "cursorUp", "Cursor Up (Insert Slot)", false, false, true},
        {E::cursorDown, "cursorDown", "Cursor Down (Insert Slot)", false, false, true},
        {E::cursorLeft, "cursorLeft", "Cursor Left (Parameters)", false, false, true},
        {E::cursorRight, "cursorRight", "Cursor Right (Parameters)", false, false, true},
        {E::nameValue, "nameValue", "Name / Value", false, false, true},
    }};
};
static_assert(isInDeclarationOrder<DAWPush>());

// Bank and track navigation.
bool navigates(DAWPush push);
// V-Pot assignments and flip.
bool setsMode(DAWPush push);
// Cursor presses and name/value.
bool isCursor(DAWPush push);
// Acts on the emulated surface as a whole rather than on the mapping's own strip.
bool isGlobal(DAWPush push);

// What a turn does in Ableton Live.
enum class LiveTurn {
    none,
    parameter,
    bankParameter,
    volume,
    pan,
    sendA,
    sendB,
    sendC,
    sendD,
    master,
    cue,
};

struct LiveTurnEntry {
    LiveTurn value;
    std::string_view raw;
    std::string_view label;
    bool usesTrack;
    bool usesParameter;
    std::optional<int> send;
};

template <>
struct EnumTable<LiveTurn> {
    using E = LiveTurn;
    static constexpr std::array<LiveTurnEntry, 11> entries{{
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
    }};
};
static_assert(isInDeclarationOrder<LiveTurn>());

// The turn needs the mapping's track number.
bool usesTrack(LiveTurn turn);
// The turn needs the mapping's parameter number.
bool usesParameter(LiveTurn turn);
// The zero-based send index (0 to 3) of the send turns; none for the others.
std::optional<int> send(LiveTurn turn);

// What a press does in Ableton Live.
enum class LivePush {
    none,
    mute,
    solo,
    arm,
    select,
    toggleParameter,
    play,
    stop,
    record,
    metronome,
    previousTrack,
    nextTrack,
    previousDevice,
    nextDevice,
    previousPage,
    nextPage,
    deviceOn,
    lockDevice,
    boxLeft,
    boxRight,
    previousBoxPage,
    nextBoxPage,
};

struct LivePushEntry {
    LivePush value;
    std::string_view raw;
    std::string_view label;
    bool usesTrack;
};

template <>
struct EnumTable<LivePush> {
    using E = LivePush;
    static constexpr std::array<LivePushEntry, 22> entries{{
        {E::none, "none", "Nothing", false},
        {E::mute, "mute", "Mute", true},
        {E::solo, "solo", "Solo", true},
        {E::arm, "arm", "Arm", true},
        {E::select, "select", "Select Track", true},
        {E::toggleParameter, "toggleParameter", "Toggle the Parameter", false},
        {E::play, "play", "Play / Stop", false},
        {E::stop, "stop", "Stop", false},
        {E::record, "record", "Record", false},
        {E::metronome, "metronome", "Metronome", false},
        {E::previousTrack, "previousTrack", "Previous Track", false},
        {E::nextTrack, "nextTrack", "Next Track", false},
        {E::previousDevice, "previousDevice", "Previous Device", false},
        {E::nextDevice, "nextDevice", "Next Device", false},
        {E::previousPage, "previousPage", "Previous Parameter Page", false},
        {E::nextPage, "nextPage", "Next Parameter Page", false},
        {E::deviceOn, "deviceOn", "Device On / Off", false},
        {E::lockDevice, "lockDevice", "Lock to Device", false},
        {E::boxLeft, "boxLeft", "Move Box Left", false},
        {E::boxRight, "boxRight", "Move Box Right", false},
        {E::previousBoxPage, "previousBoxPage", "Box: Previous 8 Tracks", false},
        {E::nextBoxPage, "nextBoxPage", "Box: Next 8 Tracks", false},
    }};
};
static_assert(isInDeclarationOrder<LivePush>());

// The press needs the mapping's track number.
bool usesTrack(LivePush push);
// Acts on the set, the selected device or the highlighted box of tracks; `none` and
// `toggleParameter` are neither track-bound nor global.
bool isGlobal(LivePush push);

// What a press does when the control drives the program's own functions (kind `app`).
enum class AppPress {
    none,
    switchSetup,
    nextSetup,
    previousSetup,
    recallScene,
    nextScene,
    previousScene,
    saveScene,
    toggleShift,
    toggleMeterView,
    nextBank,
    previousBank,
    goToBank,
};

template <>
struct EnumTable<AppPress> {
    using E = AppPress;
    static constexpr std::array<EnumEntry<AppPress>, 13> entries{{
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
    }};
};
static_assert(isInDeclarationOrder<AppPress>());

// What a turn does when the control drives the program's own functions.
enum class AppTurn {
    none,
    setups,
    scenes,
};

template <>
struct EnumTable<AppTurn> {
    using E = AppTurn;
    static constexpr std::array<EnumEntry<AppTurn>, 3> entries{{
        {E::none, "none", "Nothing"},
        {E::setups, "setups", "Setups Wheel"},
        {E::scenes, "scenes", "Scenes Wheel"},
    }};
};
static_assert(isInDeclarationOrder<AppTurn>());

}  // namespace veldrin
