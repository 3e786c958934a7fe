#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "Support/JsonTesting.h"
#include "VeldrinCore/Drivers/Twister/TwisterProblem.h"
#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"
#include "VeldrinCore/Platform/Clock.h"

namespace veldrin::test::twister_settings_tests {
namespace {

using SwitchAction = TwisterSettings::SwitchAction;
using EncoderType = TwisterSettings::EncoderType;
using SideButton = TwisterSettings::SideButtonFunction;
using SA = SwitchAction::Plain;
using ET = EncoderType::Plain;
using SB = SideButton::Plain;
using Kind = DecodingError::Kind;

// --- The Twister's codes ---------------------------------------------------------------

TEST(TwisterSwitchAction, CodesPutTheHoldModeFirst) {
    const struct {
        int code;
        SwitchAction action;
    } cases[] = {
        {0, SwitchAction::midi(PushMode::ccHold)},
        {1, SwitchAction::midi(PushMode::ccToggle)},
        {2, SwitchAction::midi(PushMode::noteHold)},
        {3, SwitchAction::midi(PushMode::noteToggle)},
        {4, SA::resetValue},
        {5, SA::resetValueInverted},
        {6, SA::fineAdjust},
        {7, SA::shiftHold},
        {8, SA::shiftToggle},
        {9, SwitchAction::unknown(9)},
        {127, SwitchAction::unknown(127)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SwitchAction(c.code), c.action);
    }
}

TEST(TwisterEncoderType, CodesNameTheSixKnownTypes) {
    const struct {
        int code;
        EncoderType type;
    } cases[] = {
        {0, ET::note},
        {1, ET::cc},
        {2, ET::relative},
        {3, ET::ccWithSwitchVelocity},
        {4, ET::relativeMouseDrag},
        {5, ET::relativeMouseScroll},
        {6, EncoderType::unknown(6)},
        {127, EncoderType::unknown(127)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(EncoderType(c.code), c.type);
    }
}

TEST(TwisterSideButtonFunction, CodesPutTheHoldModeFirstAndNumberTheBanksFromEleven) {
    const struct {
        int code;
        SideButton function;
    } cases[] = {
        {0, SideButton::midi(PushMode::ccHold)},
        {1, SideButton::midi(PushMode::ccToggle)},
        {2, SideButton::midi(PushMode::noteHold)},
        {3, SideButton::midi(PushMode::noteToggle)},
        {4, SB::shiftPage1},
        {5, SB::shiftPage2},
        {6, SB::shiftPage1Toggle},
        {7, SB::shiftPage2Toggle},
        {8, SB::bankUp},
        {9, SB::bankDown},
        {10, SB::bankSelect},
        {11, SideButton::bank(1)},
        {14, SideButton::bank(4)},
        {18, SideButton::bank(8)},
        {19, SB::cycleBank},
        {20, SideButton::unknown(20)},
        {127, SideButton::unknown(127)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SideButton(c.code), c.function);
    }
}

// --- Labels and JSON of the three enumerations -------------------------------------------

template <typename T>
struct CaseForm {
    T value;
    const char* json;
    const char* label;
};

template <typename T>
void expectForms(const std::vector<CaseForm<T>>& forms) {
    for (const auto& form : forms) {
        SCOPED_TRACE(form.json);
        EXPECT_EQ(form.value.label(), form.label);
        EXPECT_EQ(toJson(form.value), Json::parse(form.json));
        EXPECT_EQ(fromJson<T>(Json::parse(form.json)), form.value);
    }
}

TEST(TwisterSwitchAction, EveryCaseHasItsLabelAndStoredForm) {
    expectForms<SwitchAction>({
        {SwitchAction::midi(PushMode::ccToggle), R"({"midi":{"_0":"ccToggle"}})", "CC Toggle"},
        {SwitchAction::midi(PushMode::ccHold), R"({"midi":{"_0":"ccHold"}})", "CC Hold"},
        {SwitchAction::midi(PushMode::noteToggle), R"({"midi":{"_0":"noteToggle"}})",
         "Note Toggle"},
        {SwitchAction::midi(PushMode::noteHold), R"({"midi":{"_0":"noteHold"}})", "Note Hold"},
        {SA::resetValue, R"({"resetValue":{}})", "Encoder Reset Value"},
        {SA::resetValueInverted, R"({"resetValueInverted":{}})", "Encoder Reset Value (Inverted)"},
        {SA::fineAdjust, R"({"fineAdjust":{}})", "Encoder Fine Adjust"},
        {SA::shiftHold, R"({"shiftHold":{}})", "Encoder Shift Hold"},
        {SA::shiftToggle, R"({"shiftToggle":{}})", "Encoder Shift Toggle"},
        {SwitchAction::unknown(42), R"({"unknown":{"_0":42}})", "Unknown (42)"},
    });
}

TEST(TwisterEncoderType, EveryCaseHasItsLabelAndStoredForm) {
    expectForms<EncoderType>({
        {ET::note, R"({"note":{}})", "Note"},
        {ET::cc, R"({"cc":{}})", "CC"},
        {ET::relative, R"({"relative":{}})", "Relative (ENC 3FH/41H)"},
        {ET::ccWithSwitchVelocity, R"({"ccWithSwitchVelocity":{}})", "CC (Switch Velocity)"},
        {ET::relativeMouseDrag, R"({"relativeMouseDrag":{}})", "Relative (Mouse Drag)"},
        {ET::relativeMouseScroll, R"({"relativeMouseScroll":{}})", "Relative (Mouse Scroll)"},
        {EncoderType::unknown(6), R"({"unknown":{"_0":6}})", "Unknown (6)"},
    });
}

TEST(TwisterSideButtonFunction, EveryCaseHasItsLabelAndStoredForm) {
    expectForms<SideButton>({
        {SideButton::midi(PushMode::noteToggle), R"({"midi":{"_0":"noteToggle"}})", "Note Toggle"},
        {SideButton::midi(PushMode::ccHold), R"({"midi":{"_0":"ccHold"}})", "CC Hold"},
        {SB::shiftPage1, R"({"shiftPage1":{}})", "Shift Page 1"},
        {SB::shiftPage2, R"({"shiftPage2":{}})", "Shift Page 2"},
        {SB::shiftPage1Toggle, R"({"shiftPage1Toggle":{}})", "Shift Page 1 Toggle"},
        {SB::shiftPage2Toggle, R"({"shiftPage2Toggle":{}})", "Shift Page 2 Toggle"},
        {SB::bankUp, R"({"bankUp":{}})", "Bank Up"},
        {SB::bankDown, R"({"bankDown":{}})", "Bank Down"},
        {SB::bankSelect, R"({"bankSelect":{}})", "Bank Select"},
        {SideButton::bank(1), R"({"bank":{"_0":1}})", "Bank 1"},
        {SideButton::bank(3), R"({"bank":{"_0":3}})", "Bank 3"},
        {SB::cycleBank, R"({"cycleBank":{}})", "Cycle Bank"},
        {SideButton::unknown(20), R"({"unknown":{"_0":20}})", "Unknown (20)"},
    });
}

TEST(TwisterSettingsEnumerations, DecodingReadsTheOneKeyThatNamesACaseAndIgnoresOthers) {
    EXPECT_EQ(fromJson<SwitchAction>(Json::parse(R"({"fineAdjust":{},"cc":{}})")),
              SwitchAction(SA::fineAdjust));
    EXPECT_EQ(fromJson<EncoderType>(Json::parse(R"({"cc":{},"fineAdjust":{}})")),
              EncoderType(ET::cc));
    EXPECT_EQ(fromJson<SideButton>(Json::parse(R"({"bank":{"_0":2},"note":{}})")),
              SideButton::bank(2));
    // A case without a value ignores whatever its object holds.
    EXPECT_EQ(fromJson<SwitchAction>(Json::parse(R"({"shiftHold":{"_0":3}})")),
              SwitchAction(SA::shiftHold));
}

TEST(TwisterSettingsEnumerations, DecodingFailsOnMalformedCases) {
    const std::string keyCount(kInvalidCaseKeyCount);
    ASSERT_EQ(keyCount, "Invalid number of keys found, expected one.");
    const struct {
        const char* type;
        std::optional<DecodingError> (*failure)(std::string_view);
        const char* json;
        Kind kind;
        std::string path;
        std::string description;  // empty: not checked
    } cases[] = {
        {"switch action", decodingFailure<SwitchAction>, R"({})", Kind::typeMismatch, "", keyCount},
        {"switch action", decodingFailure<SwitchAction>,
         R"({"midi":{"_0":"ccHold"},"fineAdjust":{}})", Kind::typeMismatch, "", keyCount},
        {"switch action", decodingFailure<SwitchAction>, R"({"cc":{}})", Kind::typeMismatch, "",
         keyCount},
        {"switch action", decodingFailure<SwitchAction>, R"({"midi":{}})", Kind::keyNotFound,
         "midi._0", ""},
        {"switch action", decodingFailure<SwitchAction>, R"({"midi":{"_0":"ccSometimes"}})",
         Kind::dataCorrupted, "midi._0", ""},
        {"switch action", decodingFailure<SwitchAction>, R"("fineAdjust")", Kind::typeMismatch, "",
         ""},
        {"encoder type", decodingFailure<EncoderType>, R"({"note":{},"cc":{}})", Kind::typeMismatch,
         "", keyCount},
        {"encoder type", decodingFailure<EncoderType>, R"({"midi":{"_0":"ccHold"}})",
         Kind::typeMismatch, "", keyCount},
        {"encoder type", decodingFailure<EncoderType>, R"({"unknown":{"_0":"six"}})",
         Kind::typeMismatch, "unknown._0", ""},
        {"encoder type", decodingFailure<EncoderType>, R"({"unknown":{"_0":null}})",
         Kind::valueNotFound, "unknown._0", ""},
        {"side button", decodingFailure<SideButton>, R"({})", Kind::typeMismatch, "", keyCount},
        {"side button", decodingFailure<SideButton>, R"({"bank":{}})", Kind::keyNotFound, "bank._0",
         ""},
        {"side button", decodingFailure<SideButton>, R"({"bankUp":[]})", Kind::typeMismatch,
         "bankUp", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.json);
        const auto error = c.failure(c.json);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind(), c.kind);
        EXPECT_EQ(error->path(), c.path);
        if (!c.description.empty()) {
            EXPECT_EQ(error->description(), c.description);
        }
    }
}

TEST(TwisterSettingsEnumerations, OnlyMidiSwitchesAndAbsoluteCCEncodersSuitTheEngine) {
    const struct {
        SwitchAction action;
        bool sendsMIDI;
    } switches[] = {
        {SwitchAction::midi(PushMode::ccHold), true},
        {SwitchAction::midi(PushMode::noteToggle), true},
        {SA::resetValue, false},
        {SA::fineAdjust, false},
        {SA::shiftHold, false},
        {SwitchAction::unknown(9), false},
    };
    for (const auto& c : switches) {
        SCOPED_TRACE(c.action.label());
        EXPECT_EQ(c.action.isMidi(), c.sendsMIDI);
    }

    const struct {
        EncoderType type;
        bool isAbsoluteCC;
    } encoders[] = {
        {ET::note, false},
        {ET::cc, true},
        {ET::relative, false},
        {ET::ccWithSwitchVelocity, true},
        {ET::relativeMouseDrag, false},
        {ET::relativeMouseScroll, false},
        {EncoderType::unknown(1), false},
    };
    for (const auto& c : encoders) {
        SCOPED_TRACE(c.type.label());
        EXPECT_EQ(c.type.isAbsoluteCC(), c.isAbsoluteCC);
    }
}

// --- Records ------------------------------------------------------------------------------

TwisterSettings::Knob knob(int encoderNumber) {
    return TwisterSettings::Knob{
        .hasDetent = true,
        .sensitivity = 64,
        .switchAction = SwitchAction::midi(PushMode::ccHold),
        .switchChannel = 2,
        .switchNumber = encoderNumber,
        .encoderChannel = 1,
        .encoderNumber = encoderNumber,
        .encoderType = ET::cc,
        .activeColor = 64,
        .inactiveColor = 0,
        .detentColor = 63,
        .ringStyle = RingStyle::blendedBar,
        .isSuperKnob = false,
        .shiftChannel = 5,
    };
}

constexpr const char* kKnobJson = R"({
    "hasDetent": true, "sensitivity": 64, "switchAction": {"midi": {"_0": "ccHold"}},
    "switchChannel": 2, "switchNumber": 7, "encoderChannel": 1, "encoderNumber": 7,
    "encoderType": {"cc": {}}, "activeColor": 64, "inactiveColor": 0, "detentColor": 63,
    "ringStyle": "blendedBar", "isSuperKnob": false, "shiftChannel": 5
})";

TEST(TwisterSettingsKnob, IsStoredUnderItsFieldNames) {
    EXPECT_EQ(toJson(knob(7)), Json::parse(kKnobJson));
    EXPECT_EQ(fromJson<TwisterSettings::Knob>(Json::parse(kKnobJson)), knob(7));
    EXPECT_TRUE(knob(7).switchSendsMIDI());
}

TEST(TwisterSettingsKnob, RingStyleAndShiftChannelAreTheOnlyOptionalKeys) {
    auto bare = knob(7);
    bare.ringStyle.reset();
    bare.shiftChannel.reset();
    Json json = Json::parse(kKnobJson);
    json.erase("ringStyle");
    json.erase("shiftChannel");
    EXPECT_EQ(toJson(bare), json);
    EXPECT_EQ(fromJson<TwisterSettings::Knob>(json), bare);

    for (const char* key : {"hasDetent", "sensitivity", "switchAction", "switchChannel",
                            "switchNumber", "encoderChannel", "encoderNumber", "encoderType",
                            "activeColor", "inactiveColor", "detentColor", "isSuperKnob"}) {
        SCOPED_TRACE(key);
        Json missing = Json::parse(kKnobJson);
        missing.erase(key);
        const auto error = decodingFailure<TwisterSettings::Knob>(missing.dump());
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind(), Kind::keyNotFound);
        EXPECT_EQ(error->path(), key);
    }

    Json unknownStyle = Json::parse(kKnobJson);
    unknownStyle["ringStyle"] = "ring";
    const auto error = decodingFailure<TwisterSettings::Knob>(unknownStyle.dump());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind(), Kind::dataCorrupted);
    EXPECT_EQ(error->path(), "ringStyle");
}

TEST(TwisterSettingsGlobal, LeavesAbsentFieldsOutButAlwaysWritesTheSideButtons) {
    const TwisterSettings::Global global{
        .systemChannel = 4,
        .sideButtonsAreBanked = false,
        .sideButtons = {SideButton::midi(PushMode::ccHold), std::nullopt, SB::shiftPage1,
                        SideButton::bank(2), SideButton::unknown(99), SB::cycleBank},
        .rgbBrightness = 127,
        .indicatorBrightness = std::nullopt,
        .ringAnimationChannel = 6,
        .switchAnimationChannel = std::nullopt,
        .bankAnimations = true,
    };
    const Json json = Json::parse(R"({
        "systemChannel": 4, "sideButtonsAreBanked": false,
        "sideButtons": [{"midi": {"_0": "ccHold"}}, null, {"shiftPage1": {}},
                        {"bank": {"_0": 2}}, {"unknown": {"_0": 99}}, {"cycleBank": {}}],
        "rgbBrightness": 127, "ringAnimationChannel": 6, "bankAnimations": true
    })");
    EXPECT_EQ(toJson(global), json);
    EXPECT_EQ(fromJson<TwisterSettings::Global>(json), global);
    EXPECT_EQ(toJson(TwisterSettings::Global{}), Json::parse(R"({"sideButtons": []})"));
}

TEST(TwisterSettingsGlobal, NeedsOnlyTheSideButtons) {
    for (const char* json :
         {R"({"sideButtons": []})", R"({"sideButtons": [null, null, null, null, null, null]})"}) {
        SCOPED_TRACE(json);
        const auto global = fromJson<TwisterSettings::Global>(Json::parse(json));
        auto expected = TwisterSettings::Global{};
        expected.sideButtons = global.sideButtons;
        EXPECT_EQ(global, expected);
        for (const auto& button : global.sideButtons) EXPECT_EQ(button, std::nullopt);
    }

    const auto error = decodingFailure<TwisterSettings::Global>(R"({"systemChannel": 1})");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind(), Kind::keyNotFound);
    EXPECT_EQ(error->path(), "sideButtons");
}

// 2023-01-01 00:00:00.5 UTC.
constexpr double kUnixReadAt = 1672531200.5;
constexpr double kReadAt = 694224000.5;

TwisterSettings reading() {
    std::vector<std::optional<TwisterSettings::Knob>> knobs;
    for (int slot = 0; slot < 7; ++slot) knobs.push_back(knob(slot));
    knobs[5].reset();
    TwisterSettings::Global global;
    global.systemChannel = 4;
    global.sideButtons = {SB::bankUp};
    return TwisterSettings{.global = global, .knobs = knobs, .readAt = kReadAt};
}

TEST(TwisterSettings, StoresKnobsBySlotWithNullForAKnobThatDidNotArrive) {
    const Json json = toJson(reading());
    ASSERT_EQ(json.size(), 3u);
    EXPECT_EQ(json["global"], Json::parse(R"({"systemChannel":4,"sideButtons":[{"bankUp":{}}]})"));
    ASSERT_TRUE(json["knobs"].is_array());
    ASSERT_EQ(json["knobs"].size(), 7u);
    EXPECT_TRUE(json["knobs"][5].is_null());
    EXPECT_EQ(json["knobs"][4], toJson(knob(4)));
    EXPECT_EQ(fromJson<TwisterSettings>(json), reading());
}

TEST(TwisterSettings, ReadAtIsSecondsSince2001WithItsFraction) {
    EXPECT_EQ(kUnixReadAt - kSecondsFrom1970To2001, kReadAt);
    const Json json = toJson(reading());
    ASSERT_TRUE(json["readAt"].is_number_float());
    EXPECT_EQ(json["readAt"].dump(), "694224000.5");

    // Whole seconds may be stored as an integer.
    Json whole = json;
    whole["readAt"] = 694224000;
    EXPECT_EQ(fromJson<TwisterSettings>(whole).readAt, 694224000.0);

    auto later = reading();
    later.readAt += 1;
    EXPECT_NE(later, reading());
}

TEST(TwisterSettings, AFailureAnywhereFailsTheWholeReading) {
    const struct {
        const char* name;
        void (*spoil)(Json&);
        Kind kind;
        const char* path;
    } cases[] = {
        {"no readAt", [](Json& json) { json.erase("readAt"); }, Kind::keyNotFound, "readAt"},
        {"readAt as text", [](Json& json) { json["readAt"] = "now"; }, Kind::typeMismatch,
         "readAt"},
        {"no knobs", [](Json& json) { json.erase("knobs"); }, Kind::keyNotFound, "knobs"},
        {"no global", [](Json& json) { json.erase("global"); }, Kind::keyNotFound, "global"},
        {"global without side buttons", [](Json& json) { json["global"].erase("sideButtons"); },
         Kind::keyNotFound, "global.sideButtons"},
        {"knob without isSuperKnob", [](Json& json) { json["knobs"][3].erase("isSuperKnob"); },
         Kind::keyNotFound, "knobs.3.isSuperKnob"},
        {"side button with two cases",
         [](Json& json) { json["global"]["sideButtons"][0]["cycleBank"] = Json::object(); },
         Kind::typeMismatch, "global.sideButtons.0"},
        {"switch action without a case",
         [](Json& json) { json["knobs"][6]["switchAction"] = Json::object(); }, Kind::typeMismatch,
         "knobs.6.switchAction"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json json = toJson(reading());
        c.spoil(json);
        const auto error = decodingFailure<TwisterSettings>(json.dump());
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind(), c.kind);
        EXPECT_EQ(error->path(), c.path);
        EXPECT_EQ(tryFromJson<TwisterSettings>(json), std::nullopt);
    }
}

// --- Problems -----------------------------------------------------------------------------

TEST(TwisterProblem, IsEqualAndHashesAlikeExactlyWhenSlotAndTextAreEqual) {
    const TwisterProblem global{std::nullopt, "Mixed channels."};
    const TwisterProblem slot0{0, "Mixed channels."};
    const TwisterProblem slot1{1, "Mixed channels."};
    const TwisterProblem otherText{0, "Sends Note when turned; Veldrin needs CC."};

    EXPECT_NE(global, slot0);
    EXPECT_NE(slot0, slot1);
    EXPECT_NE(slot0, otherText);
    EXPECT_EQ(slot0, (TwisterProblem{0, "Mixed channels."}));
    EXPECT_EQ(global, (TwisterProblem{std::nullopt, "Mixed channels."}));

    const std::hash<TwisterProblem> hash;
    EXPECT_EQ(hash(slot0), hash(TwisterProblem{0, "Mixed channels."}));
    const std::unordered_set<TwisterProblem> set{global, slot0, slot1, otherText, slot0};
    EXPECT_EQ(set.size(), 4u);
}

}  // namespace
}  // namespace veldrin::test::twister_settings_tests
