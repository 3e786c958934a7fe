#include <gtest/gtest.h>

#include "VeldrinCore/Devices/DeviceProfileCoding.h"

namespace veldrin::test::device_profile_coding_tests {
namespace {

using Profile = DeviceProfile;
using Kind = DecodingError::Kind;

Json parsed(std::string_view text) {
    return Json::parse(text);
}

TEST(DeviceProfileCoding, NameAndMatchAloneDecodeWithEveryOtherFieldAbsent) {
    const auto profile = deviceprofile::decode(R"({"name": "Pad Box", "match": []})");
    Profile expected;
    expected.name = "Pad Box";
    EXPECT_EQ(profile, expected);
}

TEST(DeviceProfileCoding, NullOptionalKeysAndUnknownKeysAreAbsent) {
    const auto profile = deviceprofile::decode(R"({
        "name": "X", "match": ["X"], "shortName": null, "colour": "red",
        "controls": [{"type": "knob", "cc": null, "mystery": 3}]
    })");
    EXPECT_FALSE(profile.shortName);
    ASSERT_TRUE(profile.controls);
    EXPECT_EQ(profile.controls->at(0), Profile::ControlGroup{});
}

// Each failing document names the key path down to the failing value and the kind of failure.
TEST(DeviceProfileCoding, FailuresCarryTheKeyPathAndTheKind) {
    struct Case {
        const char* name;
        const char* document;
        const char* path;
        Kind kind;
    };
    const Case cases[] = {
        {"missing match", R"({"name": "X"})", "match", Kind::keyNotFound},
        {"null match", R"({"name": "X", "match": null})", "match", Kind::valueNotFound},
        {"object for match", R"({"name": "X", "match": {}})", "match", Kind::typeMismatch},
        {"misspelt name", R"({"Name": "X", "match": []})", "name", Kind::keyNotFound},
        {"document not an object", R"(["X"])", "", Kind::typeMismatch},
        {"string channel", R"({"name": "X", "match": [], "channel": "1"})", "channel",
         Kind::typeMismatch},
        {"fraction channel", R"({"name": "X", "match": [], "channel": 1.5})", "channel",
         Kind::dataCorrupted},
        {"group without type", R"({"name": "X", "match": [], "controls": [{"cc": 1}]})",
         "controls.0.type", Kind::keyNotFound},
        {"capital type", R"({"name": "X", "match": [], "controls": [{"type": "Knob"}]})",
         "controls.0.type", Kind::dataCorrupted},
        {"case name as encoding",
         R"({"name": "X", "match": [], "controls": [{"type": "encoder", "encoding": "relativeTwos"}]})",
         "controls.0.encoding", Kind::dataCorrupted},
        {"colors in camel case",
         R"({"name": "X", "match": [], "controls": [{"type": "pad", "light": {"colors": "midiFighter"}}]})",
         "controls.0.light.colors", Kind::dataCorrupted},
        {"feedback in capitals",
         R"({"name": "X", "match": [], "controls": [{"type": "pad", "feedback": "LED"}]})",
         "controls.0.feedback", Kind::dataCorrupted},
        {"string for numbers",
         R"({"name": "X", "match": [], "controls": [{"type": "knob", "cc": "20"}]})",
         "controls.0.cc", Kind::typeMismatch},
        {"fraction for numbers",
         R"({"name": "X", "match": [], "controls": [{"type": "knob", "cc": 20.5}]})",
         "controls.0.cc", Kind::typeMismatch},
        {"second entry of numbers a string",
         R"({"name": "X", "match": [], "controls": [{"type": "knob", "cc": [1, "2"]}]})",
         "controls.0.cc.1", Kind::typeMismatch},
        {"deep light number",
         R"({"name": "X", "match": [], "controls": [{"type": "knob"}, {"type": "knob"}, {"type": "pad", "light": {"cc": [true]}}]})",
         "controls.2.light.cc.0", Kind::typeMismatch},
        {"points neither form",
         R"({"name": "X", "match": [], "controls": [{"type": "pad", "at": 3}]})", "controls.0.at",
         Kind::typeMismatch},
        {"grid without pitch",
         R"({"name": "X", "match": [], "controls": [{"type": "pad", "grid": {"origin": [0, 0], "columns": 2}}]})",
         "controls.0.grid.pitch", Kind::keyNotFound},
        {"pairs without presses", R"({"name": "X", "match": [], "pairs": {"turns": "Knob"}})",
         "pairs.presses", Kind::keyNotFound},
        {"face with null height",
         R"({"name": "X", "match": [], "face": {"width": 1, "height": null}})", "face.height",
         Kind::valueNotFound},
        {"bank controls not a list", R"({"name": "X", "match": [], "banks": [{"controls": {}}]})",
         "banks.0.controls", Kind::typeMismatch},
        {"comment", "{\"name\": \"X\", // c\n \"match\": []}", "", Kind::dataCorrupted},
        {"trailing comma", R"({"name": "X", "match": [],})", "", Kind::dataCorrupted},
        {"not JSON", "name: X", "", Kind::dataCorrupted},
        {"a number too large for a double", R"({"name": "X", "match": [], "v": 1e999})", "",
         Kind::dataCorrupted},
    };
    for (const auto& c : cases) {
        try {
            deviceprofile::decode(c.document);
            ADD_FAILURE() << c.name << ": decoded";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.path(), c.path) << c.name;
            EXPECT_EQ(error.kind(), c.kind) << c.name << ": " << error.what();
        }
    }
}

TEST(DeviceProfileCoding, AnUnlistedEnumerationTextNamesTheEnumerationAndTheText) {
    try {
        deviceprofile::decode(R"({"name": "X", "match": [], "controls": [{"type": "Knob"}]})");
        FAIL() << "decoded";
    } catch (const DecodingError& error) {
        EXPECT_NE(std::string(error.what()).find("ControlType"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("Knob"), std::string::npos);
    }
}

TEST(DeviceProfileCoding, NumbersAndPointsKeepTheFormTheyWereWrittenIn) {
    struct Case {
        const char* json;
        Profile::Numbers expected;
    };
    const Case numbers[] = {
        {"20", Profile::Numbers::start(20)},
        {"[20]", Profile::Numbers::list({20})},
        {"[]", Profile::Numbers::list({})},
        {"-3", Profile::Numbers::start(-3)},
    };
    for (const auto& c : numbers) {
        EXPECT_EQ(fromJson<Profile::Numbers>(parsed(c.json)), c.expected) << c.json;
        EXPECT_EQ(toJson(c.expected), parsed(c.json)) << c.json;
    }
    struct PointsCase {
        const char* json;
        Profile::Points expected;
    };
    const PointsCase points[] = {
        {"[10, 20]", Profile::Points::one({10, 20})},
        {"[[10, 20], [30, 40.5]]", Profile::Points::each({{10, 20}, {30, 40.5}})},
        {"[]", Profile::Points::each({})},
        {"[7]", Profile::Points::one({7})},
    };
    for (const auto& c : points) {
        EXPECT_EQ(fromJson<Profile::Points>(parsed(c.json)), c.expected) << c.json;
        EXPECT_EQ(toJson(c.expected), parsed(c.json)) << c.json;
    }
}

TEST(DeviceProfileCoding, OutOfRangeValuesDecodeForTheResolverToJudge) {
    const auto profile = deviceprofile::decode(
        R"({"name": "X", "match": [], "channel": 99, "controls": [{"type": "pad", "count": -4}]})");
    EXPECT_EQ(profile.channel, 99);
    EXPECT_EQ(profile.controls->at(0).count, -4);
}

TEST(DeviceProfileCoding, EnumerationRawTextsGoBothWays) {
    EXPECT_EQ(rawValue(Profile::Encoding::relativeTwos), "relative-twos");
    EXPECT_EQ(fromRawValue<Profile::LightColors>("midifighter"), Profile::LightColors::midiFighter);
    EXPECT_EQ(fromRawValue<Profile::LightColors>("midiFighter"), std::nullopt);
    EXPECT_EQ(fromRawValue<Profile::PadShape>("triangleDown"), Profile::PadShape::triangleDown);
    EXPECT_EQ(fromRawValue<Profile::ControlType>("knobWithRing"),
              Profile::ControlType::knobWithRing);
}

// Writing back keeps every key and the form of every value, and drops null and unknown keys.
TEST(DeviceProfileCoding, WritingBackKeepsKeysAndFormsAndDropsNullAndUnknownKeys) {
    const char* full = R"({
        "name": "Full", "shortName": "F", "match": ["Full"], "ignore": ["Other"],
        "columns": 4, "channel": 2,
        "controls": [{
            "type": "encoder", "count": 2, "cc": 20, "note": [1, 2], "channel": 3,
            "encoding": "relative-offset", "push": {"cc": 40, "channel": 4},
            "shift": {"program": [5, 6]}, "feedback": "ring", "at": [[0, 0], [1, 1]],
            "grid": {"origin": [0, 0], "columns": 2, "pitch": [10, 10]}, "size": [8, 8.5],
            "orientation": "vertical", "segments": 11, "label": "Dial", "shape": "round",
            "light": {"cc": 1, "note": 2, "red": [3], "channel": 5, "sysex": "F0 01 {index} F7",
                      "index": 0, "colors": "rgb"}
        }],
        "banks": [{"name": "A", "channel": 1, "controls": []}, {}],
        "layout": [["Dial 1", ""], ["Dial 2"]],
        "pairs": {"turns": "Dial", "presses": "Button", "name": "P", "by": "position"},
        "bankButtons": ["Button 1"], "bankSelect": {"note": 0, "cc": [1], "program": 2, "channel": 9},
        "hardware": "akai-lpd8", "connect": ["F0 01 F7"], "release": [], "modeChange": "switchOnly",
        "face": {"width": 100, "height": 50.5, "corner": 4}
    })";
    const auto profile = deviceprofile::decode(full);
    EXPECT_EQ(toJson(profile), parsed(full));
    EXPECT_EQ(deviceprofile::decode(deviceprofile::encodedFile(profile)), profile);

    const auto sparse = deviceprofile::decode(
        R"({"name": "S", "match": [], "shortName": null, "extra": 1, "controls": [{"type": "pad", "cc": 5, "light": null}]})");
    EXPECT_EQ(toJson(sparse),
              parsed(R"({"name": "S", "match": [], "controls": [{"type": "pad", "cc": 5}]})"));
}

TEST(DeviceProfileCoding, TheFileTextHasSortedKeysAndDoesNotEscapeSlashes) {
    Profile profile;
    profile.name = "A/B";
    profile.match = {"A"};
    const std::string text = deviceprofile::encodedFile(profile);
    EXPECT_LT(text.find("\"match\""), text.find("\"name\""));
    EXPECT_NE(text.find("A/B"), std::string::npos);
    EXPECT_NE(text.find('\n'), text.size() - 1) << "pretty-printed over several lines";
}

TEST(DeviceProfileCoding, EqualityTellsFormsAndEmptyListsFromAbsence) {
    const auto a = deviceprofile::decode(
        R"({"name": "X", "match": [], "controls": [{"type": "knob", "cc": 5}]})");
    const auto b = deviceprofile::decode(
        R"({"name": "X", "match": [], "controls": [{"type": "knob", "cc": [5]}]})");
    const auto c = deviceprofile::decode(R"({"name": "X", "match": [], "controls": []})");
    const auto d = deviceprofile::decode(R"({"name": "X", "match": []})");
    EXPECT_NE(a, b);
    EXPECT_NE(c, d);
    EXPECT_EQ(a, deviceprofile::decode(
                     R"({"match": [], "controls": [{"cc": 5, "type": "knob"}], "name": "X"})"));
    EXPECT_NE(Profile::Points::one({1, 2}), Profile::Points::each({{1, 2}}));
}

}  // namespace
}  // namespace veldrin::test::device_profile_coding_tests
