#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "Support/JsonTesting.h"
#include "VeldrinCore/Model/KeyAction.h"

namespace veldrin::test::key_action_tests {
namespace {

KeyModifiers modifiers(std::uint8_t raw) {
    return KeyModifiers(raw);
}

KeyAction combo(std::uint16_t keyCode, std::uint8_t modifierByte, std::string keyName) {
    return KeyAction::combo(KeyCombo{keyCode, modifiers(modifierByte), std::move(keyName)});
}

TEST(KeyModifiers, NamesAreTheSentKeysInCtrlAltShiftSuperOrder) {
    const struct {
        std::uint8_t raw;
        const char* names;
    } cases[] = {
        {0, ""},
        {1, "Ctrl"},
        {2, "Alt"},
        {4, "Shift"},
        {8, "Super"},
        {12, "Shift+Super"},
        {9, "Ctrl+Super"},
        {15, "Ctrl+Alt+Shift+Super"},
        {20, "Shift"},  // shift and bit 16, which names no key
        {24, "Super"},  // command and bit 16
        {240, ""},      // only undefined bits
        {255, "Ctrl+Alt+Shift+Super"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(modifiers(c.raw).names(), c.names);
    }
    EXPECT_EQ((KeyModifiers{KeyModifiers::command, KeyModifiers::shift}).names(), "Shift+Super");
}

TEST(KeyModifiers, SetAlgebraWorksOnTheWholeByte) {
    const KeyModifiers controlCommand{KeyModifiers::control, KeyModifiers::command};
    EXPECT_EQ(controlCommand.rawValue(), 9);
    EXPECT_TRUE(KeyModifiers().isEmpty());
    EXPECT_FALSE(modifiers(16).isEmpty());

    const auto withExtraBit = modifiers(0b0001'0100);  // shift and bit 16
    EXPECT_EQ(withExtraBit.unionWith(controlCommand).rawValue(), 0b0001'1101);
    EXPECT_EQ(withExtraBit.intersection(modifiers(0b0011'0000)).rawValue(), 0b0001'0000);
    EXPECT_EQ(withExtraBit.symmetricDifference(modifiers(0b0000'0110)).rawValue(), 0b0001'0010);
    EXPECT_EQ(withExtraBit.subtracting(KeyModifiers::shift).rawValue(), 0b0001'0000);

    EXPECT_TRUE(withExtraBit.contains(KeyModifiers::shift));
    EXPECT_FALSE(withExtraBit.contains(modifiers(0b0000'0101)));
    EXPECT_TRUE(KeyModifiers::control.isSubset(controlCommand));
    EXPECT_TRUE(controlCommand.isSuperset(KeyModifiers::command));
    EXPECT_TRUE(controlCommand.isDisjoint(withExtraBit));
    EXPECT_FALSE(controlCommand.isDisjoint(KeyModifiers::command));

    KeyModifiers set;
    EXPECT_TRUE(set.insert(KeyModifiers::option));
    EXPECT_FALSE(set.insert(KeyModifiers::option));
    EXPECT_EQ(set.update(modifiers(0b0000'0110)), KeyModifiers::option);
    EXPECT_EQ(set.rawValue(), 0b0000'0110);
    EXPECT_EQ(set.remove(modifiers(0b0000'1100)), KeyModifiers::shift);
    EXPECT_EQ(set.remove(KeyModifiers::shift), std::nullopt);
    EXPECT_EQ(set, KeyModifiers::option);
}

TEST(KeyCombo, LabelJoinsModifierAndKeyNamesAsTheDesktopWritesThem) {
    const struct {
        KeyCombo combo;
        const char* label;
    } cases[] = {
        {{40, modifiers(5), "K"}, "Ctrl+Shift+K"},
        {{40, modifiers(12), "K"}, "Shift+Super+K"},
        {{49, modifiers(0), "Space"}, "Space"},
        {{40, modifiers(9), ""}, "Ctrl+Super"},
        {{24, modifiers(1), "+"}, "Ctrl++"},
        {{123, modifiers(2), "←"}, "Alt+←"},
        // Keys recorded under a keyboard symbol show by the desktop's word.
        {{51, modifiers(1), "⌫"}, "Ctrl+Backspace"},
        {{117, modifiers(0), "⌦"}, "Delete"},
        {{36, modifiers(8), "↩"}, "Super+Return"},
        {{48, modifiers(2), "⇥"}, "Alt+Tab"},
        {{53, modifiers(0), "⎋"}, "Esc"},
        {{115, modifiers(4), "↖"}, "Shift+Home"},
        {{119, modifiers(4), "↘"}, "Shift+End"},
        {{116, modifiers(1), "⇞"}, "Ctrl+Page Up"},
        {{121, modifiers(1), "⇟"}, "Ctrl+Page Down"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.combo.label(), c.label);
    }
    // Only the label changes: the stored name is the recorded one.
    const KeyCombo backspace{51, modifiers(1), "⌫"};
    EXPECT_EQ(toJson(backspace)["keyName"], "⌫");
}

TEST(MediaKey, TableGivesRawValuesLabelsAndChooserOrder) {
    const std::vector<std::pair<const char*, const char*>> expected{
        {"volumeUp", "Volume Up"},
        {"volumeDown", "Volume Down"},
        {"mute", "Mute"},
        {"playPause", "Play/Pause"},
        {"next", "Next Track"},
        {"previous", "Previous Track"},
        {"brightnessUp", "Brightness Up"},
        {"brightnessDown", "Brightness Down"},
    };
    const auto keys = allCases<MediaKey>();
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(rawValue(keys[i]), expected[i].first);
        EXPECT_EQ(label(keys[i]), expected[i].second);
        EXPECT_EQ(fromRawValue<MediaKey>(expected[i].first), keys[i]);
    }
    EXPECT_EQ(fromRawValue<MediaKey>("Mute"), std::nullopt);
}

TEST(KeyAction, LabelIsTheComboOrMediaKeyLabel) {
    EXPECT_EQ(combo(40, 12, "K").label(), "Shift+Super+K");
    EXPECT_EQ(KeyAction::media(MediaKey::playPause).label(), "Play/Pause");
}

TEST(KeyAction, EqualityAndHashCoverEveryFieldAndTheCase) {
    const struct {
        const char* name;
        KeyAction a;
        KeyAction b;
        bool equal;
    } cases[] = {
        {"same combo", combo(40, 12, "K"), combo(40, 12, "K"), true},
        {"key name differs", combo(40, 12, "K"), combo(40, 12, "k"), false},
        {"key code differs", combo(40, 12, "K"), combo(41, 12, "K"), false},
        {"undefined modifier bit", combo(40, 20, "K"), combo(40, 4, "K"), false},
        {"same media key", KeyAction::media(MediaKey::mute), KeyAction::media(MediaKey::mute),
         true},
        {"other media key", KeyAction::media(MediaKey::mute), KeyAction::media(MediaKey::next),
         false},
        {"combo never equals media", combo(0, 0, ""), KeyAction::media(MediaKey::volumeUp), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        if (c.equal) {
            EXPECT_EQ(std::hash<KeyAction>{}(c.a), std::hash<KeyAction>{}(c.b));
        }
    }
    EXPECT_EQ(
        (std::unordered_set<KeyAction>{combo(40, 12, "K"), combo(40, 12, "K"), combo(40, 12, "k")}
             .size()),
        2u);
}

TEST(KeyAction, EncodesExactlyTheStoredFormAndReadsItBack) {
    const struct {
        KeyAction action;
        const char* json;
    } cases[] = {
        {combo(40, 9, "K"), R"({"combo":{"_0":{"keyCode":40,"modifiers":9,"keyName":"K"}}})"},
        {combo(65535, 255, ""),
         R"({"combo":{"_0":{"keyCode":65535,"modifiers":255,"keyName":""}}})"},
        {combo(0, 20, "Ä"), R"({"combo":{"_0":{"keyCode":0,"modifiers":20,"keyName":"Ä"}}})"},
        {KeyAction::media(MediaKey::playPause), R"({"media":{"_0":"playPause"}})"},
        {KeyAction::media(MediaKey::brightnessDown), R"({"media":{"_0":"brightnessDown"}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(toJson(c.action), Json::parse(c.json));
        EXPECT_EQ(fromJson<KeyAction>(Json::parse(c.json)), c.action);
    }
    for (auto key : allCases<MediaKey>()) {
        EXPECT_EQ(fromJson<KeyAction>(toJson(KeyAction::media(key))), KeyAction::media(key));
    }
}

TEST(KeyAction, IgnoresUnrecognisedKeysAtEveryLevel) {
    EXPECT_EQ(fromJson<KeyAction>(Json::parse(R"({"media":{"_0":"mute"},"Media":1,"x":null})")),
              KeyAction::media(MediaKey::mute));
    EXPECT_EQ(fromJson<KeyAction>(Json::parse(
                  R"({"combo":{"_1":2,"_0":{"keyCode":1,"modifiers":2,"keyName":"S","k":0}}})")),
              combo(1, 2, "S"));
}

TEST(KeyAction, DecodingFailsOnEveryMalformedForm) {
    using Kind = DecodingError::Kind;
    const std::string keyCount(kInvalidCaseKeyCount);
    const struct {
        const char* json;
        Kind kind;
        std::string path;
        std::string description;  // empty: not checked
    } cases[] = {
        {R"({"combo":{"_0":{"keyCode":1,"modifiers":0,"keyName":"a"}},"media":{"_0":"mute"}})",
         Kind::typeMismatch, "", keyCount},
        {R"({})", Kind::typeMismatch, "", keyCount},
        {R"({"Media":{"_0":"mute"}})", Kind::typeMismatch, "", keyCount},
        {R"({"media":{"_0":"Mute"}})", Kind::dataCorrupted, "media._0", ""},
        {R"({"media":{}})", Kind::keyNotFound, "media._0", ""},
        {R"({"media":{"_0":null}})", Kind::valueNotFound, "media._0", ""},
        {R"({"media":"mute"})", Kind::typeMismatch, "media", ""},
        {R"({"combo":null})", Kind::valueNotFound, "combo", ""},
        {R"({"combo":{"_0":{"keyCode":70000,"modifiers":0,"keyName":"a"}}})", Kind::dataCorrupted,
         "combo._0.keyCode", ""},
        {R"({"combo":{"_0":{"keyCode":-1,"modifiers":0,"keyName":"a"}}})", Kind::dataCorrupted,
         "combo._0.keyCode", ""},
        {R"({"combo":{"_0":{"keyCode":"1","modifiers":0,"keyName":"a"}}})", Kind::typeMismatch,
         "combo._0.keyCode", ""},
        {R"({"combo":{"_0":{"keyCode":1,"modifiers":256,"keyName":"a"}}})", Kind::dataCorrupted,
         "combo._0.modifiers", ""},
        {R"({"combo":{"_0":{"keyCode":1,"modifiers":1.5,"keyName":"a"}}})", Kind::dataCorrupted,
         "combo._0.modifiers", ""},
        {R"({"combo":{"_0":{"keyCode":1,"keyName":"a"}}})", Kind::keyNotFound, "combo._0.modifiers",
         ""},
        {R"({"combo":{"_0":{"keyCode":1,"modifiers":0,"keyName":null}}})", Kind::valueNotFound,
         "combo._0.keyName", ""},
        {R"({"combo":{"_0":{"keyCode":1,"modifiers":0,"keyName":7}}})", Kind::typeMismatch,
         "combo._0.keyName", ""},
        {R"(["media"])", Kind::typeMismatch, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto error = decodingFailure<KeyAction>(c.json);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind(), c.kind);
        EXPECT_EQ(error->path(), c.path);
        if (!c.description.empty()) {
            EXPECT_EQ(error->description(), c.description);
        }
    }
}

}  // namespace
}  // namespace veldrin::test::key_action_tests
