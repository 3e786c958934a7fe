#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include "Support/JsonTesting.h"
#include "VeldrinCore/Model/GestureAction.h"

namespace veldrin::test::gesture_action_tests {
namespace {

using G = GestureAction;

const Uuid kScene = *Uuid::fromString("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");

KeyAction controlCommandK() {
    return KeyAction::combo(
        KeyCombo{40, KeyModifiers{KeyModifiers::control, KeyModifiers::command}, "K"});
}

struct StoredForm {
    GestureAction action;
    const char* json;
};

// Every case once, with the exact JSON it is stored as.
std::vector<StoredForm> storedForms() {
    return {
        {G::none(), R"({"none":{}})"},
        {G::setLevel(0.5), R"({"setLevel":{"_0":0.5}})"},
        {G::stepLevel(-0.25), R"({"stepLevel":{"_0":-0.25}})"},
        {G::resetToDefault(), R"({"resetToDefault":{}})"},
        {G::uaToggle("/preamps/0/Phantom"), R"({"uaToggle":{"_0":"/preamps/0/Phantom"}})"},
        {G::recallScene(kScene),
         R"({"recallScene":{"_0":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"}})"},
        {G::switchSetup(kScene),
         R"({"switchSetup":{"_0":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"}})"},
        {G::runShortcut("Focus"), R"({"runShortcut":{"_0":"Focus"}})"},
        {G::pressKeys(controlCommandK()),
         R"({"pressKeys":{"_0":{"combo":{"_0":{"keyCode":40,"modifiers":9,"keyName":"K"}}}}})"},
        {G::pressKeys(KeyAction::media(MediaKey::mute)),
         R"({"pressKeys":{"_0":{"media":{"_0":"mute"}}}})"},
        {G::pressKeys(std::nullopt), R"({"pressKeys":{}})"},
        {G::openApp("org.gnome.Nautilus"), R"({"openApp":{"_0":"org.gnome.Nautilus"}})"},
        {G::toggleShift(), R"({"toggleShift":{}})"},
        {G::runCommand("say hi"), R"({"runCommand":{"_0":"say hi"}})"},
        {G::setOutputDevice("alsa_output.usb-1"),
         R"({"setOutputDevice":{"_0":"alsa_output.usb-1"}})"},
        {G::obsScene("Live"), R"({"obsScene":{"_0":"Live"}})"},
    };
}

TEST(GestureAction, EncodesEveryCaseInItsStoredFormAndReadsItBack) {
    for (const auto& form : storedForms()) {
        SCOPED_TRACE(form.json);
        EXPECT_EQ(toJson(form.action), Json::parse(form.json));
        EXPECT_EQ(fromJson<GestureAction>(Json::parse(form.json)), form.action);
        EXPECT_EQ(fromJson<GestureAction>(toJson(form.action)), form.action);
    }
}

TEST(GestureAction, DecodesTheLenientPartsOfTheForm) {
    const StoredForm cases[] = {
        // Cases without payload take any object and ignore what it holds.
        {G::none(), R"({"none":{"_0":5}})"},
        {G::resetToDefault(), R"({"resetToDefault":{"x":true}})"},
        {G::toggleShift(), R"({"toggleShift":{"_0":null}})"},
        // Unrecognised keys are ignored, next to the case and inside it.
        {G::obsScene("Live"), R"({"obsScene":{"_0":"Live"},"obsscene":1,"extra":{}})"},
        {G::runCommand("ls"), R"({"runCommand":{"_0":"ls","_1":"x"}})"},
        // Payloads are kept as stored.
        {G::setLevel(2.5), R"({"setLevel":{"_0":2.5}})"},
        {G::setLevel(-1), R"({"setLevel":{"_0":-1}})"},
        {G::stepLevel(1), R"({"stepLevel":{"_0":1}})"},
        {G::runShortcut("  "), R"({"runShortcut":{"_0":"  "}})"},
        {G::recallScene(kScene),
         R"({"recallScene":{"_0":"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"}})"},
        // Key presses without a key action.
        {G::pressKeys(std::nullopt), R"({"pressKeys":{"_0":null}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(fromJson<GestureAction>(Json::parse(c.json)), c.action);
    }
    const auto lowerCase = fromJson<GestureAction>(
        Json::parse(R"({"recallScene":{"_0":"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"}})"));
    EXPECT_EQ(toJson(lowerCase)["recallScene"]["_0"], "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
}

TEST(GestureAction, DecodingFailsOnEveryMalformedForm) {
    using Kind = DecodingError::Kind;
    const std::string keyCount(kInvalidCaseKeyCount);
    const struct {
        const char* json;
        Kind kind;
        std::string path;
        std::string description;  // empty: not checked
    } cases[] = {
        {R"({"setLevel":{"_0":0.5},"stepLevel":{"_0":0.5}})", Kind::typeMismatch, "", keyCount},
        {R"({})", Kind::typeMismatch, "", keyCount},
        {R"({"None":{}})", Kind::typeMismatch, "", keyCount},
        {R"({"SetLevel":{"_0":0.5}})", Kind::typeMismatch, "", keyCount},
        {R"("none")", Kind::typeMismatch, "", ""},
        {R"(0.5)", Kind::typeMismatch, "", ""},
        {R"({"none":null})", Kind::valueNotFound, "none", ""},
        {R"({"toggleShift":true})", Kind::typeMismatch, "toggleShift", ""},
        {R"({"resetToDefault":"yes"})", Kind::typeMismatch, "resetToDefault", ""},
        {R"({"pressKeys":[]})", Kind::typeMismatch, "pressKeys", ""},
        {R"({"setLevel":{"_0":"0.5"}})", Kind::typeMismatch, "setLevel._0", ""},
        {R"({"setLevel":{}})", Kind::keyNotFound, "setLevel._0", ""},
        {R"({"stepLevel":{"_0":null}})", Kind::valueNotFound, "stepLevel._0", ""},
        {R"({"runCommand":{"_0":7}})", Kind::typeMismatch, "runCommand._0", ""},
        {R"({"obsScene":{}})", Kind::keyNotFound, "obsScene._0", ""},
        {R"({"recallScene":{"_0":"0A1B2C3D4E5F4A6B8C7D9E0F1A2B3C4D"}})", Kind::dataCorrupted,
         "recallScene._0", ""},
        {R"({"switchSetup":{"_0":42}})", Kind::typeMismatch, "switchSetup._0", ""},
        {R"({"pressKeys":{"_0":{"media":{"_0":"Mute"}}}})", Kind::dataCorrupted,
         "pressKeys._0.media._0", ""},
        {R"({"pressKeys":{"_0":{}}})", Kind::typeMismatch, "pressKeys._0", keyCount},
        {R"({"pressKeys":{"_0":{"combo":{"_0":{"keyCode":70000,"modifiers":0,"keyName":"a"}}}}})",
         Kind::dataCorrupted, "pressKeys._0.combo._0.keyCode", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        auto error = decodingFailure<GestureAction>(c.json);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind(), c.kind);
        EXPECT_EQ(error->path(), c.path);
        if (!c.description.empty()) {
            EXPECT_EQ(error->description(), c.description);
        }
    }
}

TEST(GestureAction, IsNoneOnlyForNone) {
    for (const auto& form : storedForms()) {
        SCOPED_TRACE(form.json);
        EXPECT_EQ(form.action.isNone(), form.action == G::none());
    }
    EXPECT_TRUE(G::none().isNone());
    EXPECT_FALSE(G::pressKeys(std::nullopt).isNone());
    EXPECT_FALSE(G::runCommand("").isNone());
}

TEST(GestureAction, EqualityComparesCaseAndPayloadWithHashAgreeing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        GestureAction a;
        GestureAction b;
        bool equal;
    } cases[] = {
        {"zero and negative zero", G::setLevel(0.0), G::setLevel(-0.0), true},
        {"NaN equals not even itself", G::setLevel(nan), G::setLevel(nan), false},
        {"same number, other case", G::setLevel(0.5), G::stepLevel(0.5), false},
        {"shortcut and command of the same text", G::runShortcut("x"), G::runCommand("x"), false},
        {"scene and setup of the same id", G::recallScene(kScene), G::switchSetup(kScene), false},
        {"payload-less cases differ", G::none(), G::resetToDefault(), false},
        {"both without keys", G::pressKeys(std::nullopt), G::pressKeys(std::nullopt), true},
        {"keys against no keys", G::pressKeys(controlCommandK()), G::pressKeys(std::nullopt),
         false},
        {"combos differing only in key name", G::pressKeys(controlCommandK()),
         G::pressKeys(KeyAction::combo(
             KeyCombo{40, KeyModifiers{KeyModifiers::control, KeyModifiers::command}, "k"})),
         false},
        {"equal combos", G::pressKeys(controlCommandK()), G::pressKeys(controlCommandK()), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        if (c.equal) {
            EXPECT_EQ(std::hash<GestureAction>{}(c.a), std::hash<GestureAction>{}(c.b));
        }
    }
    const auto nanLevel = G::setLevel(nan);
    EXPECT_NE(nanLevel, nanLevel);

    std::unordered_set<GestureAction> distinct;
    for (const auto& form : storedForms()) distinct.insert(form.action);
    for (const auto& form : storedForms()) distinct.insert(form.action);
    EXPECT_EQ(distinct.size(), storedForms().size());
}

}  // namespace
}  // namespace veldrin::test::gesture_action_tests
