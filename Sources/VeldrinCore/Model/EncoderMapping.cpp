#include "VeldrinCore/Model/EncoderMapping.h"

#include <tuple>

#include "VeldrinCore/Foundation/TextEquality.h"

namespace veldrin {
namespace {

// Every field, in declaration order.
auto allFields(const EncoderMapping& m) {
    return std::tie(
        m.id, m.kind, m.encoderCC, m.pushCC, m.pushMode, m.indicator, m.parameter, m.turnShortcut,
        m.statusShortcut, m.statusInterval, m.hueControl, m.keyTurnRight, m.keyTurnLeft, m.keyPush,
        m.keyStep, m.uaTurn, m.uaPush, m.uaAltTurn, m.ringStyle, m.panDisplay, m.wheelSource,
        m.wheelItems, m.wheelChoosesOnPause, m.obsTurn, m.obsPush, m.obsInput, m.obsScene,
        m.obsItem, m.midiChannel, m.midiTurn, m.midiTurnCC, m.midiPush, m.midiPushNumber,
        m.midiPushToggles, m.dawStrip, m.dawTurn, m.dawPush, m.liveTurn, m.liveParameter,
        m.liveTrack, m.livePush, m.ra2ID, m.ra2Button, m.appPress, m.appTurn, m.appSetup,
        m.appScene, m.appBank, m.shiftHolds, m.pressAction, m.linkApp, m.linkControl, m.linkKind,
        m.pushTurn, m.longPress, m.doublePress, m.isLocked, m.name, m.offColor, m.onColor, m.icon);
}
static_assert(std::tuple_size_v<decltype(allFields(std::declval<const EncoderMapping&>()))> == 61);

// The fields a target is built from, besides the MIDI numbers (compared by their effective
// values, so an absent number equals the explicit number it stands for).
auto targetFields(const EncoderMapping& m) {
    return std::tie(m.kind, m.isLocked, m.parameter, m.turnShortcut, m.statusShortcut,
                    m.statusInterval, m.hueControl, m.keyTurnRight, m.keyTurnLeft, m.keyPush,
                    m.keyStep, m.uaTurn, m.uaPush, m.dawStrip, m.dawTurn, m.dawPush, m.liveTurn,
                    m.liveParameter, m.liveTrack, m.livePush, m.ra2ID, m.ra2Button, m.wheelSource,
                    m.obsTurn, m.obsPush, m.obsInput, m.obsScene, m.obsItem, m.midiTurn, m.midiPush,
                    m.midiPushToggles, m.linkApp, m.linkControl);
}

}  // namespace

EncoderMapping EncoderMapping::factoryDefault(std::int64_t slot) {
    EncoderMapping mapping;
    mapping.id = slot;
    mapping.encoderCC = slot;
    mapping.pushCC = slot;
    return mapping;
}

void EncoderMapping::lock() {
    kind = TargetKind::none;
    isLocked = true;
}

EncoderMapping EncoderMapping::applyingSettings(const EncoderMapping& source) const {
    EncoderMapping result = source;
    result.id = id;
    result.encoderCC = encoderCC;
    result.pushCC = pushCC;
    result.isLocked = isLocked;
    result.name = name;
    if (isLocked) result.kind = TargetKind::none;
    // Push mode and gestures belong to the control, not to a layer.
    if (isShiftLayer() || source.isShiftLayer()) {
        result.pushMode = pushMode;
        result.pushTurn = pushTurn;
        result.longPress = longPress;
        result.doublePress = doublePress;
    }
    return result;
}

EncoderMapping EncoderMapping::clearingSettings(const EncoderMapping& previous) const {
    if (kind == previous.kind) return *this;
    // Texts the user changed along with the kind were meant for the new kind.
    const bool textsUntouched = text::equal(parameter, previous.parameter) &&
                                text::equal(turnShortcut, previous.turnShortcut) &&
                                text::equal(statusShortcut, previous.statusShortcut) &&
                                text::equal(uaTurn, previous.uaTurn) &&
                                text::equal(uaPush, previous.uaPush);
    if (!textsUntouched) return *this;

    EncoderMapping result = *this;
    result.parameter.clear();
    result.uaTurn.clear();
    result.uaPush.clear();
    result.hueControl = HueControl::brightness;
    result.keyTurnRight.reset();
    result.keyTurnLeft.reset();
    result.keyPush.reset();
    // Shortcut and keyboard targets both read the status shortcut back.
    const auto readsStatus = [](TargetKind k) {
        return k == TargetKind::shortcut || k == TargetKind::keyboard;
    };
    if (!(readsStatus(kind) && readsStatus(previous.kind))) {
        result.statusShortcut.clear();
        result.statusInterval = kDefaultStatusInterval;
    }
    result.turnShortcut.clear();
    return result;
}

bool EncoderMapping::hasSameTargetSettings(const EncoderMapping& other) const {
    return text::fieldsEqual(targetFields(*this), targetFields(other)) &&
           effectiveMIDIChannel() == other.effectiveMIDIChannel() &&
           effectiveMIDITurnCC() == other.effectiveMIDITurnCC() &&
           effectiveMIDIPushNumber() == other.effectiveMIDIPushNumber();
}

bool EncoderMapping::turnsNothing() const {
    switch (kind) {
        case TargetKind::uaConsole:
            return uaTurn.empty();
        case TargetKind::obs:
            return obsTurn == OBSTurn::none;
        case TargetKind::midi:
            return midiTurn == MIDITurnMode::none;
        case TargetKind::daw:
            return dawTurn == DAWTurn::none;
        case TargetKind::live:
            return liveTurn == LiveTurn::none;
        case TargetKind::radioRA2:
            return ra2Button > 0;
        case TargetKind::app:
            return appTurn == AppTurn::none;
        case TargetKind::appLink:
            return linkKind == "toggle" || linkKind == "button";
        default:
            return false;
    }
}

bool EncoderMapping::isWheel() const {
    switch (kind) {
        case TargetKind::wheel:
            return true;
        case TargetKind::app:
            return appTurn != AppTurn::none;
        case TargetKind::obs:
            return obsTurn == OBSTurn::sceneWheel;
        default:
            return false;
    }
}

WheelSource EncoderMapping::effectiveWheelSource() const {
    switch (kind) {
        case TargetKind::obs:
            return WheelSource::obsScenes;
        case TargetKind::app:
            return appTurn == AppTurn::scenes ? WheelSource::scenes : WheelSource::setups;
        default:
            return wheelSource;
    }
}

std::int64_t EncoderMapping::effectiveMIDIChannel() const {
    if (midiChannel) return *midiChannel;
    // Banks 0–3 send on channels 1–4, their Shift layers on 5–8.
    return bank() + (isShiftLayer() ? 5 : 1);
}

std::int64_t EncoderMapping::effectiveMIDITurnCC() const {
    if (midiTurnCC) return *midiTurnCC;
    return 20 + slot() % 16;
}

std::int64_t EncoderMapping::effectiveMIDIPushNumber() const {
    if (midiPushNumber) return *midiPushNumber;
    return (midiPush == MIDIPushKind::cc ? 52 : 36) + slot() % 16;
}

bool EncoderMapping::usesHoldGestures() const {
    const bool holds = pushMode == PushMode::ccHold || pushMode == PushMode::noteHold;
    return holds &&
           (pushTurn != PushTurnAction::none || !longPress.isNone() || !doublePress.isNone());
}

bool operator==(const EncoderMapping& a, const EncoderMapping& b) {
    return text::fieldsEqual(allFields(a), allFields(b));
}

}  // namespace veldrin
