#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/JsonFwd.h"
#include "VeldrinCore/Foundation/Uuid.h"
#include "VeldrinCore/Model/GestureAction.h"
#include "VeldrinCore/Model/KeyAction.h"
#include "VeldrinCore/Model/TargetKind.h"
#include "VeldrinCore/Model/TargetOptions.h"

namespace veldrin {

// The assignment of one control on one layer: what it drives and that target's settings,
// what its push and gestures do, how its ring and LED look, the controller's MIDI numbers
// for it, its name and colours, and its lock. `id` is the layer id: the slot (0–255) on the
// main layer, the slot + 256 on the Shift layer.
//
// The member initialisers are the factory values of slot 0; `factoryDefault` gives those of
// any slot.
struct EncoderMapping {
    static constexpr double kDefaultStatusInterval = 5.0;

    std::int64_t id = 0;
    TargetKind kind = TargetKind::none;
    std::int64_t encoderCC = 0;  // the turn's controller number; the ring goes back on it
    std::int64_t pushCC = 0;     // the push's controller or note number (as `pushMode` says)
    PushMode pushMode = PushMode::ccHold;
    IndicatorMode indicator = IndicatorMode::state;
    std::string parameter;       // UA channel, Hue resource id, or the shortcut/command pressed
    std::string turnShortcut;    // shortcut or command a turn runs
    std::string statusShortcut;  // shortcut or command that reads the state back
    double statusInterval = kDefaultStatusInterval;  // seconds; negative counts as 0
    HueControl hueControl = HueControl::brightness;
    std::optional<KeyAction> keyTurnRight;
    std::optional<KeyAction> keyTurnLeft;
    std::optional<KeyAction> keyPush;
    std::int64_t keyStep = 2;  // knob steps per key press
    std::string uaTurn;
    std::string uaPush;
    std::string uaAltTurn;  // only read by the second-control migration
    RingStyle ringStyle = RingStyle::blendedBar;
    PanDisplay panDisplay = PanDisplay::automatic;
    WheelSource wheelSource = WheelSource::custom;
    std::vector<GestureAction> wheelItems;
    bool wheelChoosesOnPause = true;
    OBSTurn obsTurn = OBSTurn::volume;
    OBSPush obsPush = OBSPush::mute;
    std::string obsInput;
    std::string obsScene;
    std::string obsItem;
    std::optional<std::int64_t> midiChannel;
    MIDITurnMode midiTurn = MIDITurnMode::absolute;
    std::optional<std::int64_t> midiTurnCC;
    MIDIPushKind midiPush = MIDIPushKind::note;
    std::optional<std::int64_t> midiPushNumber;
    bool midiPushToggles = false;
    std::int64_t dawStrip = 1;
    DAWTurn dawTurn = DAWTurn::volume;
    DAWPush dawPush = DAWPush::mute;
    LiveTurn liveTurn = LiveTurn::parameter;
    std::int64_t liveParameter = 1;
    std::int64_t liveTrack = 0;  // 0: selected track, n > 0: n-th track, n < 0: box place -n
    LivePush livePush = LivePush::none;
    std::int64_t ra2ID = 0;
    std::int64_t ra2Button = 0;  // 0: the device is not a keypad button
    AppPress appPress = AppPress::none;
    AppTurn appTurn = AppTurn::none;
    std::optional<Uuid> appSetup;
    std::optional<Uuid> appScene;
    std::int64_t appBank = 0;
    bool shiftHolds = false;
    GestureAction pressAction = GestureAction::none();
    std::string linkApp;
    std::string linkControl;
    std::string linkKind;
    PushTurnAction pushTurn = PushTurnAction::none;
    GestureAction longPress = GestureAction::none();
    GestureAction doublePress = GestureAction::none();
    bool isLocked = false;
    std::string name;                      // for a locked control, the note on what uses it
    std::optional<std::int64_t> offColor;  // Twister colour values
    std::optional<std::int64_t> onColor;
    std::optional<std::string> icon;

    // The factory record of `slot`: `id`, `encoderCC` and `pushCC` equal `slot`, every other
    // field its factory value. Any number is taken unchanged.
    static EncoderMapping factoryDefault(std::int64_t slot);

    // Reserves the control for another application: no target, kind `none`.
    void lock();

    // The paste rule: this record with the source's settings, keeping this control's id,
    // MIDI numbers, lock and name (and its push mode and gestures when either record is on
    // the Shift layer).
    EncoderMapping applyingSettings(const EncoderMapping& source) const;

    // The clean-up after a kind change, given the record from before the change: the old
    // kind's addresses are cleared unless the user typed new ones.
    EncoderMapping clearingSettings(const EncoderMapping& previous) const;

    // Whether a target built from one record serves the other unchanged.
    bool hasSameTargetSettings(const EncoderMapping& other) const;

    // Derived numbers, computed on every read.
    std::int64_t slot() const { return id % 256; }
    bool isShiftLayer() const { return id > 255; }
    std::int64_t bank() const { return (slot() % 64) / 16; }
    std::int64_t encoder() const { return (slot() / 64) * 16 + slot() % 16; }
    bool isAssigned() const { return kind != TargetKind::none && !isLocked; }
    bool turnsNothing() const;
    bool isWheel() const;
    bool hidesRing() const { return isWheel() && !isLocked; }
    bool wrapsAround() const {
        return kind == TargetKind::hueLight && hueControl == HueControl::color && !isLocked;
    }
    WheelSource effectiveWheelSource() const;
    std::int64_t effectiveMIDIChannel() const;
    std::int64_t effectiveMIDITurnCC() const;
    std::int64_t effectiveMIDIPushNumber() const;
    bool usesHoldGestures() const;

    // All 61 fields; texts compare as Unicode text.
    friend bool operator==(const EncoderMapping& a, const EncoderMapping& b);
};

// One mapping object: only "id" is required; every other missing or unreadable key takes the
// factory value of the decoded id, and a missing "name" is read from the legacy "lockNote".
template <>
struct JsonCoding<EncoderMapping> {
    static Json encode(const EncoderMapping& mapping);
    static EncoderMapping decode(const Json& json, const std::string& path);
};

}  // namespace veldrin
