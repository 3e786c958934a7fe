// The JSON form of one mapping: every field under its own name, absent optionals left out.
// Reading is lenient per key; only "id" is required.

#include <cmath>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {
namespace {

// JSON cannot hold a non-finite number, so such an interval is stored as the default.
double finiteStatusInterval(double value) {
    return std::isfinite(value) ? value : EncoderMapping::kDefaultStatusInterval;
}

// The name, or the legacy "lockNote" that older versions kept a locked control's note in.
std::string readName(const JsonObjectReader& reader) {
    if (auto name = reader.lenientOptional<std::string>("name", std::nullopt)) return *name;
    return reader.lenient<std::string>("lockNote", "");
}

}  // namespace

Json JsonCoding<EncoderMapping>::encode(const EncoderMapping& m) {
    return JsonObjectWriter()
        .set("id", m.id)
        .set("kind", m.kind)
        .set("encoderCC", m.encoderCC)
        .set("pushCC", m.pushCC)
        .set("pushMode", m.pushMode)
        .set("indicator", m.indicator)
        .set("parameter", m.parameter)
        .set("turnShortcut", m.turnShortcut)
        .set("statusShortcut", m.statusShortcut)
        .set("statusInterval", finiteStatusInterval(m.statusInterval))
        .set("hueControl", m.hueControl)
        .set("keyTurnRight", m.keyTurnRight)
        .set("keyTurnLeft", m.keyTurnLeft)
        .set("keyPush", m.keyPush)
        .set("keyStep", m.keyStep)
        .set("uaTurn", m.uaTurn)
        .set("uaPush", m.uaPush)
        .set("uaAltTurn", m.uaAltTurn)
        .set("ringStyle", m.ringStyle)
        .set("panDisplay", m.panDisplay)
        .set("wheelSource", m.wheelSource)
        .set("wheelItems", m.wheelItems)
        .set("wheelChoosesOnPause", m.wheelChoosesOnPause)
        .set("obsTurn", m.obsTurn)
        .set("obsPush", m.obsPush)
        .set("obsInput", m.obsInput)
        .set("obsScene", m.obsScene)
        .set("obsItem", m.obsItem)
        .set("midiChannel", m.midiChannel)
        .set("midiTurn", m.midiTurn)
        .set("midiTurnCC", m.midiTurnCC)
        .set("midiPush", m.midiPush)
        .set("midiPushNumber", m.midiPushNumber)
        .set("midiPushToggles", m.midiPushToggles)
        .set("dawStrip", m.dawStrip)
        .set("dawTurn", m.dawTurn)
        .set("dawPush", m.dawPush)
        .set("liveTurn", m.liveTurn)
        .set("liveParameter", m.liveParameter)
        .set("liveTrack", m.liveTrack)
        .set("livePush", m.livePush)
        .set("ra2ID", m.ra2ID)
        .set("ra2Button", m.ra2Button)
        .set("appPress", m.appPress)
        .set("appTurn", m.appTurn)
        .set("appSetup", m.appSetup)
        .set("appScene", m.appScene)
        .set("appBank", m.appBank)
        .set("shiftHolds", m.shiftHolds)
        .set("pressAction", m.pressAction)
        .set("linkApp", m.linkApp)
        .set("linkControl", m.linkControl)
        .set("linkKind", m.linkKind)
        .set("pushTurn", m.pushTurn)
        .set("longPress", m.longPress)
        .set("doublePress", m.doublePress)
        .set("isLocked", m.isLocked)
        .set("name", m.name)
        .set("offColor", m.offColor)
        .set("onColor", m.onColor)
        .set("icon", m.icon)
        .take();
}

EncoderMapping JsonCoding<EncoderMapping>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader r(json, path);
    // Every fallback is the factory value with the decoded id in place of the slot.
    const auto f = EncoderMapping::factoryDefault(r.required<std::int64_t>("id"));
    EncoderMapping m;
    m.id = f.id;
    m.kind = r.lenient("kind", f.kind);
    m.encoderCC = r.lenient("encoderCC", f.encoderCC);
    m.pushCC = r.lenient("pushCC", f.pushCC);
    m.pushMode = r.lenient("pushMode", f.pushMode);
    m.indicator = r.lenient("indicator", f.indicator);
    m.parameter = r.lenient("parameter", f.parameter);
    m.turnShortcut = r.lenient("turnShortcut", f.turnShortcut);
    m.statusShortcut = r.lenient("statusShortcut", f.statusShortcut);
    m.statusInterval = finiteStatusInterval(r.lenient("statusInterval", f.statusInterval));
    m.hueControl = r.lenient("hueControl", f.hueControl);
    m.keyTurnRight = r.lenientOptional("keyTurnRight", f.keyTurnRight);
    m.keyTurnLeft = r.lenientOptional("keyTurnLeft", f.keyTurnLeft);
    m.keyPush = r.lenientOptional("keyPush", f.keyPush);
    m.keyStep = r.lenient("keyStep", f.keyStep);
    m.uaTurn = r.lenient("uaTurn", f.uaTurn);
    m.uaPush = r.lenient("uaPush", f.uaPush);
    m.uaAltTurn = r.lenient("uaAltTurn", f.uaAltTurn);
    m.ringStyle = r.lenient("ringStyle", f.ringStyle);
    m.panDisplay = r.lenient("panDisplay", f.panDisplay);
    m.wheelSource = r.lenient("wheelSource", f.wheelSource);
    // One unreadable item makes the whole list unreadable.
    m.wheelItems = r.lenient("wheelItems", f.wheelItems);
    m.wheelChoosesOnPause = r.lenient("wheelChoosesOnPause", f.wheelChoosesOnPause);
    m.obsTurn = r.lenient("obsTurn", f.obsTurn);
    m.obsPush = r.lenient("obsPush", f.obsPush);
    m.obsInput = r.lenient("obsInput", f.obsInput);
    m.obsScene = r.lenient("obsScene", f.obsScene);
    m.obsItem = r.lenient("obsItem", f.obsItem);
    m.midiChannel = r.lenientOptional("midiChannel", f.midiChannel);
    m.midiTurn = r.lenient("midiTurn", f.midiTurn);
    m.midiTurnCC = r.lenientOptional("midiTurnCC", f.midiTurnCC);
    m.midiPush = r.lenient("midiPush", f.midiPush);
    m.midiPushNumber = r.lenientOptional("midiPushNumber", f.midiPushNumber);
    m.midiPushToggles = r.lenient("midiPushToggles", f.midiPushToggles);
    m.dawStrip = r.lenient("dawStrip", f.dawStrip);
    m.dawTurn = r.lenient("dawTurn", f.dawTurn);
    m.dawPush = r.lenient("dawPush", f.dawPush);
    m.liveTurn = r.lenient("liveTurn", f.liveTurn);
    m.liveParameter = r.lenient("liveParameter", f.liveParameter);
    m.liveTrack = r.lenient("liveTrack", f.liveTrack);
    m.livePush = r.lenient("livePush", f.livePush);
    m.ra2ID = r.lenient("ra2ID", f.ra2ID);
    m.ra2Button = r.lenient("ra2Button", f.ra2Button);
    m.appPress = r.lenient("appPress", f.appPress);
    m.appTurn = r.lenient("appTurn", f.appTurn);
    m.appSetup = r.lenientOptional("appSetup", f.appSetup);
    m.appScene = r.lenientOptional("appScene", f.appScene);
    m.appBank = r.lenient("appBank", f.appBank);
    m.shiftHolds = r.lenient("shiftHolds", f.shiftHolds);
    m.pressAction = r.lenient("pressAction", f.pressAction);
    m.linkApp = r.lenient("linkApp", f.linkApp);
    m.linkControl = r.lenient("linkControl", f.linkControl);
    m.linkKind = r.lenient("linkKind", f.linkKind);
    m.pushTurn = r.lenient("pushTurn", f.pushTurn);
    m.longPress = r.lenient("longPress", f.longPress);
    m.doublePress = r.lenient("doublePress", f.doublePress);
    m.isLocked = r.lenient("isLocked", f.isLocked);
    m.name = readName(r);
    m.offColor = r.lenientOptional("offColor", f.offColor);
    m.onColor = r.lenientOptional("onColor", f.onColor);
    m.icon = r.lenientOptional("icon", f.icon);
    // A locked control never drives a target.
    if (m.isLocked) m.kind = TargetKind::none;
    return m;
}

}  // namespace veldrin
