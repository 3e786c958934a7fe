#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Support/JsonTesting.h"
#include "Support/ModelPrinting.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin::test::encoder_mapping_coding_tests {
namespace {

EncoderMapping read(const char* json) {
    return fromJson<EncoderMapping>(Json::parse(json));
}

TEST(EncoderMappingCoding, WritesTheFactoryRecordAsFiftyMembers) {
    const Json expected = Json::parse(R"({
        "id": 5, "encoderCC": 5, "pushCC": 5, "statusInterval": 5, "keyStep": 2, "dawStrip": 1,
        "liveParameter": 1, "liveTrack": 0, "ra2ID": 0, "ra2Button": 0, "appBank": 0,
        "kind": "none", "pushMode": "ccHold", "indicator": "state", "hueControl": "brightness",
        "ringStyle": "blendedBar", "panDisplay": "automatic", "wheelSource": "custom",
        "obsTurn": "volume", "obsPush": "mute", "midiTurn": "absolute", "midiPush": "note",
        "dawTurn": "volume", "dawPush": "mute", "liveTurn": "parameter", "livePush": "none",
        "appPress": "none", "appTurn": "none", "pushTurn": "none",
        "wheelChoosesOnPause": true, "midiPushToggles": false, "shiftHolds": false,
        "isLocked": false,
        "parameter": "", "turnShortcut": "", "statusShortcut": "", "uaTurn": "", "uaPush": "",
        "uaAltTurn": "", "obsInput": "", "obsScene": "", "obsItem": "", "linkApp": "",
        "linkControl": "", "linkKind": "", "name": "",
        "wheelItems": [], "pressAction": {"none": {}}, "longPress": {"none": {}},
        "doublePress": {"none": {}}
    })");
    const Json written = toJson(EncoderMapping::factoryDefault(5));
    EXPECT_EQ(written.size(), 50u);
    EXPECT_EQ(written, expected);
}

TEST(EncoderMappingCoding, WritesOptionalsOnlyWhenPresentAndReadsBackEveryField) {
    auto m = EncoderMapping::factoryDefault(261);
    m.kind = TargetKind::keyboard;
    m.keyTurnRight = KeyAction::media(MediaKey::volumeUp);
    m.keyTurnLeft = KeyAction::media(MediaKey::volumeDown);
    m.keyPush = KeyAction::combo(KeyCombo{40, KeyModifiers{KeyModifiers::command}, "K"});
    m.midiChannel = 3;
    m.midiTurnCC = 7;
    m.midiPushNumber = 64;
    m.appSetup = Uuid::fromString("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
    m.appScene = Uuid::fromString("1A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
    m.offColor = 0;
    m.onColor = 126;
    m.icon = "speaker";
    m.statusInterval = -2;
    m.wheelItems = {GestureAction::setLevel(0.25), GestureAction::obsScene("Live")};
    m.name = "Volume";
    const Json written = toJson(m);
    EXPECT_EQ(written.size(), 61u);
    EXPECT_EQ(written["midiChannel"], 3);
    EXPECT_EQ(written["appSetup"], "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
    EXPECT_FALSE(written.contains("lockNote"));
    EXPECT_EQ(fromJson<EncoderMapping>(written), m);

    m.icon.reset();
    m.name.clear();
    const Json withoutIcon = toJson(m);
    EXPECT_FALSE(withoutIcon.contains("icon"));
    EXPECT_EQ(withoutIcon["name"], "");
}

TEST(EncoderMappingCoding, ReadingFallsBackKeyByKey) {
    const auto factory = [](std::int64_t id, auto change) {
        auto m = EncoderMapping::factoryDefault(id);
        change(m);
        return m;
    };
    const struct {
        const char* json;
        EncoderMapping expected;
    } cases[] = {
        // Shift-layer object: the MIDI numbers fall back on the layer id, not the slot.
        {R"({"id": 261})", EncoderMapping::factoryDefault(261)},
        {R"({"id": 7, "kind": "hueLight", "parameter": "group:2", "hueControl": "color"})",
         factory(7,
                 [](auto& m) {
                     m.kind = TargetKind::hueLight;
                     m.parameter = "group:2";
                     m.hueControl = HueControl::color;
                 })},
        {R"({"id": 7, "kind": "hueLight", "isLocked": true, "lockNote": "Live"})",
         factory(7,
                 [](auto& m) {
                     m.isLocked = true;
                     m.name = "Live";
                 })},
        {R"({"id": 7, "name": "Mine", "lockNote": "Live"})",
         factory(7, [](auto& m) { m.name = "Mine"; })},
        {R"({"id": 7, "name": 5, "lockNote": "Live"})",
         factory(7, [](auto& m) { m.name = "Live"; })},
        {R"({"id": 7, "name": "", "lockNote": "Live"})", EncoderMapping::factoryDefault(7)},
        {R"({"id": 3, "kind": "volume", "keyStep": "4"})", EncoderMapping::factoryDefault(3)},
        {R"({"id": 3, "midiChannel": null, "icon": 4})", EncoderMapping::factoryDefault(3)},
        {R"({"id": 3, "keyStep": 1e30, "liveTrack": 2.5, "offColor": "red"})",
         EncoderMapping::factoryDefault(3)},
        {R"({"id": 3, "statusInterval": -2})", factory(3, [](auto& m) { m.statusInterval = -2; })},
        {R"({"id": 3, "kind": "obs", "isLocked": 1})",
         factory(3, [](auto& m) { m.kind = TargetKind::obs; })},
        {R"({"id": 3, "kind": "uaConsole", "uaTurn": "Gain", "isLocked": true})",
         factory(3,
                 [](auto& m) {
                     m.isLocked = true;
                     m.uaTurn = "Gain";
                 })},
        {R"({"id": 3, "wheelItems": [{"none": {}}, {"toggleShift": {}}, {"bogus": {}}]})",
         EncoderMapping::factoryDefault(3)},
        {R"({"id": 3, "wheelItems": [{"none": {}}, {"toggleShift": {}}]})",
         factory(3,
                 [](auto& m) {
                     m.wheelItems = {GestureAction::none(), GestureAction::toggleShift()};
                 })},
        {R"({"id": 3, "pressAction": {"setLevel": {}}, "keyPush": {"combo": {}}})",
         EncoderMapping::factoryDefault(3)},
        {R"({"id": 3, "appSetup": "not a uuid", "future": [1, 2]})",
         EncoderMapping::factoryDefault(3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(read(c.json), c.expected);
    }
}

TEST(EncoderMappingCoding, OnlyAMissingOrMistypedIDFailsTheRead) {
    for (const char* json : {R"({})", R"({"kind": "hueLight"})", R"({"id": "3"})",
                             R"({"id": null})", R"({"id": 3.5})", R"([{"id": 3}])", R"(3)"}) {
        SCOPED_TRACE(json);
        EXPECT_TRUE(decodingFailure<EncoderMapping>(json).has_value());
    }
}

TEST(EncoderMappingCoding, WritesANonFiniteIntervalAsTheDefault) {
    auto m = EncoderMapping::factoryDefault(0);
    m.statusInterval = std::numeric_limits<double>::infinity();
    EXPECT_EQ(toJson(m)["statusInterval"], 5.0);
    m.statusInterval = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(fromJson<EncoderMapping>(Json::parse(toJson(m).dump())).statusInterval, 5.0);
}

}  // namespace
}  // namespace veldrin::test::encoder_mapping_coding_tests
