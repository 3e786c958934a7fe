#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/ModelPrinting.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin::test::encoder_mapping_tests {
namespace {

using K = TargetKind;

EncoderMapping mappingOf(std::int64_t id, TargetKind kind) {
    auto m = EncoderMapping::factoryDefault(id);
    m.kind = kind;
    return m;
}

TEST(EncoderMapping, FactoryRecordOfSlot17) {
    const auto m = EncoderMapping::factoryDefault(17);
    EXPECT_EQ(m.id, 17);
    EXPECT_EQ(m.encoderCC, 17);
    EXPECT_EQ(m.pushCC, 17);
    EXPECT_EQ(m.kind, K::none);
    EXPECT_EQ(m.pushMode, PushMode::ccHold);
    EXPECT_EQ(m.indicator, IndicatorMode::state);
    EXPECT_EQ(m.statusInterval, 5.0);
    EXPECT_EQ(m.hueControl, HueControl::brightness);
    EXPECT_EQ(m.keyStep, 2);
    EXPECT_EQ(m.ringStyle, RingStyle::blendedBar);
    EXPECT_EQ(m.panDisplay, PanDisplay::automatic);
    EXPECT_EQ(m.wheelSource, WheelSource::custom);
    EXPECT_TRUE(m.wheelChoosesOnPause);
    EXPECT_EQ(m.obsTurn, OBSTurn::volume);
    EXPECT_EQ(m.obsPush, OBSPush::mute);
    EXPECT_EQ(m.midiTurn, MIDITurnMode::absolute);
    EXPECT_EQ(m.midiPush, MIDIPushKind::note);
    EXPECT_FALSE(m.midiPushToggles);
    EXPECT_EQ(m.dawStrip, 1);
    EXPECT_EQ(m.dawTurn, DAWTurn::volume);
    EXPECT_EQ(m.dawPush, DAWPush::mute);
    EXPECT_EQ(m.liveTurn, LiveTurn::parameter);
    EXPECT_EQ(m.liveParameter, 1);
    EXPECT_EQ(m.liveTrack, 0);
    EXPECT_EQ(m.livePush, LivePush::none);
    EXPECT_EQ(m.ra2ID, 0);
    EXPECT_EQ(m.ra2Button, 0);
    EXPECT_EQ(m.appPress, AppPress::none);
    EXPECT_EQ(m.appTurn, AppTurn::none);
    EXPECT_EQ(m.appBank, 0);
    EXPECT_EQ(m.pushTurn, PushTurnAction::none);
    EXPECT_FALSE(m.shiftHolds);
    EXPECT_FALSE(m.isLocked);
    for (const auto* gesture : {&m.pressAction, &m.longPress, &m.doublePress}) {
        EXPECT_TRUE(gesture->isNone());
    }
    EXPECT_TRUE(m.wheelItems.empty());
    for (const auto* text :
         {&m.parameter, &m.turnShortcut, &m.statusShortcut, &m.uaTurn, &m.uaPush, &m.uaAltTurn,
          &m.obsInput, &m.obsScene, &m.obsItem, &m.linkApp, &m.linkControl, &m.linkKind, &m.name}) {
        EXPECT_EQ(*text, "");
    }
    EXPECT_FALSE(m.keyTurnRight || m.keyTurnLeft || m.keyPush || m.midiChannel || m.midiTurnCC ||
                 m.midiPushNumber || m.appSetup || m.appScene || m.offColor || m.onColor || m.icon);
}

TEST(EncoderMapping, DerivedNumbers) {
    const struct {
        std::int64_t id;
        MIDIPushKind push;
        std::int64_t slot, bank, encoder;
        bool isShiftLayer;
        std::int64_t channel, turnCC, pushNumber;
    } cases[] = {
        {17, MIDIPushKind::note, 17, 1, 1, false, 2, 21, 37},
        {17, MIDIPushKind::cc, 17, 1, 1, false, 2, 21, 53},
        {273, MIDIPushKind::note, 17, 1, 1, true, 6, 21, 37},
        {100, MIDIPushKind::note, 100, 2, 20, false, 3, 24, 40},
        {255, MIDIPushKind::cc, 255, 3, 63, false, 4, 35, 67},
        {511, MIDIPushKind::note, 255, 3, 63, true, 8, 35, 51},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto m = EncoderMapping::factoryDefault(c.id);
        m.midiPush = c.push;
        EXPECT_EQ(m.slot(), c.slot);
        EXPECT_EQ(m.bank(), c.bank);
        EXPECT_EQ(m.encoder(), c.encoder);
        EXPECT_EQ(m.isShiftLayer(), c.isShiftLayer);
        EXPECT_EQ(m.effectiveMIDIChannel(), c.channel);
        EXPECT_EQ(m.effectiveMIDITurnCC(), c.turnCC);
        EXPECT_EQ(m.effectiveMIDIPushNumber(), c.pushNumber);
    }
    auto explicitNumbers = EncoderMapping::factoryDefault(17);
    explicitNumbers.midiChannel = 16;
    explicitNumbers.midiTurnCC = 0;
    explicitNumbers.midiPushNumber = 127;
    EXPECT_EQ(explicitNumbers.effectiveMIDIChannel(), 16);
    EXPECT_EQ(explicitNumbers.effectiveMIDITurnCC(), 0);
    EXPECT_EQ(explicitNumbers.effectiveMIDIPushNumber(), 127);
}

TEST(EncoderMapping, TurnsNothingPerKind) {
    const auto with = [](TargetKind kind, auto change) {
        auto m = mappingOf(0, kind);
        change(m);
        return m;
    };
    const auto same = [](EncoderMapping&) {};
    const struct {
        const char* name;
        EncoderMapping mapping;
        bool turnsNothing;
    } cases[] = {
        {"none", with(K::none, same), false},
        {"system volume", with(K::systemVolume, same), false},
        {"UA without turn", with(K::uaConsole, same), true},
        {"UA with turn", with(K::uaConsole, [](auto& m) { m.uaTurn = "Gain"; }), false},
        {"OBS none", with(K::obs, [](auto& m) { m.obsTurn = OBSTurn::none; }), true},
        {"OBS volume", with(K::obs, same), false},
        {"MIDI none", with(K::midi, [](auto& m) { m.midiTurn = MIDITurnMode::none; }), true},
        {"DAW none", with(K::daw, [](auto& m) { m.dawTurn = DAWTurn::none; }), true},
        {"Live none", with(K::live, [](auto& m) { m.liveTurn = LiveTurn::none; }), true},
        {"RA2 button", with(K::radioRA2, [](auto& m) { m.ra2Button = 3; }), true},
        {"RA2 dimmer", with(K::radioRA2, same), false},
        {"app none", with(K::app, same), true},
        {"app scenes", with(K::app, [](auto& m) { m.appTurn = AppTurn::scenes; }), false},
        {"link button", with(K::appLink, [](auto& m) { m.linkKind = "button"; }), true},
        {"link toggle", with(K::appLink, [](auto& m) { m.linkKind = "toggle"; }), true},
        {"link Button", with(K::appLink, [](auto& m) { m.linkKind = "Button"; }), false},
        {"link slider", with(K::appLink, [](auto& m) { m.linkKind = "slider"; }), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.mapping.turnsNothing(), c.turnsNothing);
    }
}

TEST(EncoderMapping, WheelsRingsAndWrapping) {
    auto hue = mappingOf(0, K::hueLight);
    hue.hueControl = HueControl::color;
    EXPECT_TRUE(hue.wrapsAround());
    EXPECT_TRUE(hue.isAssigned());
    hue.lock();
    EXPECT_FALSE(hue.wrapsAround());
    EXPECT_FALSE(hue.isAssigned());

    auto app = mappingOf(0, K::app);
    EXPECT_FALSE(app.isWheel());
    EXPECT_EQ(app.effectiveWheelSource(), WheelSource::setups);
    app.appTurn = AppTurn::scenes;
    EXPECT_TRUE(app.isWheel());
    EXPECT_TRUE(app.hidesRing());
    EXPECT_EQ(app.effectiveWheelSource(), WheelSource::scenes);

    auto obs = mappingOf(0, K::obs);
    EXPECT_FALSE(obs.isWheel());
    obs.obsTurn = OBSTurn::sceneWheel;
    EXPECT_TRUE(obs.isWheel());
    EXPECT_EQ(obs.effectiveWheelSource(), WheelSource::obsScenes);

    auto wheel = mappingOf(0, K::wheel);
    wheel.wheelSource = WheelSource::runningApps;
    EXPECT_TRUE(wheel.isWheel());
    EXPECT_EQ(wheel.effectiveWheelSource(), WheelSource::runningApps);
    wheel.isLocked = true;
    EXPECT_FALSE(wheel.hidesRing());
}

TEST(EncoderMapping, UsesHoldGesturesOnlyWithAHoldPushModeAndAGesture) {
    auto m = EncoderMapping::factoryDefault(0);
    EXPECT_FALSE(m.usesHoldGestures());
    m.longPress = GestureAction::toggleShift();
    EXPECT_TRUE(m.usesHoldGestures());
    m.pushMode = PushMode::noteToggle;
    EXPECT_FALSE(m.usesHoldGestures());
    m.pushMode = PushMode::noteHold;
    m.longPress = GestureAction::none();
    m.pushTurn = PushTurnAction::fine;
    EXPECT_TRUE(m.usesHoldGestures());
}

TEST(EncoderMapping, LockKeepsTheNameAndClearsTheKind) {
    auto m = mappingOf(3, K::uaConsole);
    m.name = "Used by Live";
    m.uaTurn = "Gain";
    m.lock();
    EXPECT_EQ(m.kind, K::none);
    EXPECT_TRUE(m.isLocked);
    EXPECT_EQ(m.name, "Used by Live");
    EXPECT_EQ(m.uaTurn, "Gain");
}

EncoderMapping richSource(std::int64_t id) {
    auto source = mappingOf(id, K::obs);
    source.encoderCC = 90;
    source.pushCC = 91;
    source.name = "Source";
    source.obsInput = "Mic";
    source.ringStyle = RingStyle::dot;
    source.onColor = 40;
    source.icon = "mic";
    source.pushMode = PushMode::noteToggle;
    source.pushTurn = PushTurnAction::fine;
    source.longPress = GestureAction::toggleShift();
    source.doublePress = GestureAction::setLevel(0.5);
    return source;
}

TEST(EncoderMapping, PasteKeepsTheDestinationsIdentity) {
    auto locked = EncoderMapping::factoryDefault(5);
    locked.name = "Reserved";
    locked.lock();
    const auto pasted = locked.applyingSettings(richSource(9));
    EXPECT_EQ(pasted.kind, K::none);
    EXPECT_TRUE(pasted.isLocked);
    EXPECT_EQ(pasted.id, 5);
    EXPECT_EQ(pasted.encoderCC, 5);
    EXPECT_EQ(pasted.pushCC, 5);
    EXPECT_EQ(pasted.name, "Reserved");
    EXPECT_EQ(pasted.obsInput, "Mic");
    EXPECT_EQ(pasted.ringStyle, RingStyle::dot);
    EXPECT_EQ(pasted.onColor, 40);
    EXPECT_EQ(pasted.icon, "mic");
    // Between two main-layer records the push mode and gestures travel.
    EXPECT_EQ(pasted.pushMode, PushMode::noteToggle);
    EXPECT_EQ(pasted.doublePress, GestureAction::setLevel(0.5));
}

TEST(EncoderMapping, PasteOntoOrFromTheShiftLayerKeepsPushModeAndGestures) {
    for (const auto& [destinationID, sourceID] : {std::pair{300, 9}, std::pair{9, 300}}) {
        SCOPED_TRACE(destinationID);
        auto destination = EncoderMapping::factoryDefault(destinationID);
        destination.longPress = GestureAction::resetToDefault();
        const auto pasted = destination.applyingSettings(richSource(sourceID));
        EXPECT_EQ(pasted.kind, K::obs);
        EXPECT_EQ(pasted.pushMode, PushMode::ccHold);
        EXPECT_EQ(pasted.pushTurn, PushTurnAction::none);
        EXPECT_EQ(pasted.longPress, GestureAction::resetToDefault());
        EXPECT_TRUE(pasted.doublePress.isNone());
        EXPECT_EQ(pasted.ringStyle, RingStyle::dot);
    }
}

TEST(EncoderMapping, ClearingAfterAKindChange) {
    auto before = mappingOf(0, K::shortcut);
    before.parameter = "Focus";
    before.turnShortcut = "Volume";
    before.statusShortcut = "Status";
    before.statusInterval = 2;
    before.hueControl = HueControl::color;
    before.keyPush = KeyAction::media(MediaKey::mute);
    before.uaAltTurn = "Alt";
    before.keyStep = 4;

    auto toKeyboard = before;
    toKeyboard.kind = K::keyboard;
    const auto keyboard = toKeyboard.clearingSettings(before);
    EXPECT_EQ(keyboard.parameter, "");
    EXPECT_EQ(keyboard.turnShortcut, "");
    EXPECT_EQ(keyboard.statusShortcut, "Status");
    EXPECT_EQ(keyboard.statusInterval, 2);
    EXPECT_EQ(keyboard.hueControl, HueControl::brightness);
    EXPECT_FALSE(keyboard.keyPush);
    EXPECT_EQ(keyboard.uaAltTurn, "Alt");
    EXPECT_EQ(keyboard.keyStep, 4);

    auto toHue = before;
    toHue.kind = K::hueLight;
    const auto hue = toHue.clearingSettings(before);
    EXPECT_EQ(hue.statusShortcut, "");
    EXPECT_EQ(hue.statusInterval, 5.0);

    // Same kind: nothing changes.
    EXPECT_EQ(before.clearingSettings(before), before);

    // A text typed with the kind change was meant for the new kind: nothing is cleared.
    auto typed = toHue;
    typed.uaTurn = "Gain";
    EXPECT_EQ(typed.clearingSettings(before), typed);
    // A canonically equal spelling counts as untouched.
    auto respelled = toHue;
    before.parameter = "Caf\u00E9";
    respelled.parameter = "Cafe\u0301";
    EXPECT_EQ(respelled.clearingSettings(before).parameter, "");
}

TEST(EncoderMapping, TargetSettingsIgnoreAppearanceAndGestures) {
    const auto base = mappingOf(17, K::midi);
    const auto changed = [&base](auto change) {
        auto m = base;
        change(m);
        return m;
    };
    const struct {
        const char* name;
        EncoderMapping other;
        bool same;
    } cases[] = {
        {"name", changed([](auto& m) { m.name = "Synth"; }), true},
        {"colours", changed([](auto& m) {
             m.onColor = 3;
             m.offColor = 4;
         }),
         true},
        {"icon", changed([](auto& m) { m.icon = "pianokeys"; }), true},
        {"ring", changed([](auto& m) { m.ringStyle = RingStyle::spread; }), true},
        {"indicator", changed([](auto& m) { m.indicator = IndicatorMode::inverted; }), true},
        {"gestures", changed([](auto& m) { m.longPress = GestureAction::toggleShift(); }), true},
        {"id and MIDI numbers", changed([](auto& m) {
             m.encoderCC = 1;
             m.pushCC = 2;
         }),
         true},
        {"explicit channel 2", changed([](auto& m) { m.midiChannel = 2; }), true},
        {"explicit turn CC 21", changed([](auto& m) { m.midiTurnCC = 21; }), true},
        {"channel 3", changed([](auto& m) { m.midiChannel = 3; }), false},
        {"push number", changed([](auto& m) { m.midiPushNumber = 1; }), false},
        {"kind", changed([](auto& m) { m.kind = K::daw; }), false},
        {"lock", changed([](auto& m) { m.isLocked = true; }), false},
        {"interval", changed([](auto& m) { m.statusInterval = 1; }), false},
        {"key push", changed([](auto& m) { m.keyPush = KeyAction::media(MediaKey::playPause); }),
         false},
        {"OBS item", changed([](auto& m) { m.obsItem = "Cam"; }), false},
        {"link control", changed([](auto& m) { m.linkControl = "fader"; }), false},
        {"link kind", changed([](auto& m) { m.linkKind = "button"; }), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base.hasSameTargetSettings(c.other), c.same);
        EXPECT_EQ(c.other.hasSameTargetSettings(base), c.same);
    }
}

TEST(EncoderMapping, TextsCompareAsUnicodeText) {
    auto composed = mappingOf(0, K::obs);
    composed.obsScene = "Caf\u00E9";
    composed.icon = "\u00C5";
    auto decomposed = composed;
    decomposed.obsScene = "Cafe\u0301";
    decomposed.icon = "A\u030A";
    EXPECT_EQ(composed, decomposed);
    EXPECT_TRUE(composed.hasSameTargetSettings(decomposed));
    decomposed.obsScene = "Cafe";
    EXPECT_NE(composed, decomposed);
    EXPECT_FALSE(composed.hasSameTargetSettings(decomposed));

    // Every other field takes part in equality too.
    auto other = composed;
    other.appBank = 1;
    EXPECT_NE(composed, other);
    other = composed;
    other.wheelItems.push_back(GestureAction::none());
    EXPECT_NE(composed, other);
}

}  // namespace
}  // namespace veldrin::test::encoder_mapping_tests
