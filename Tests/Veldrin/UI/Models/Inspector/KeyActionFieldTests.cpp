#include "Veldrin/UI/Models/Inspector/KeyActionField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "Support/FakeKeyboard.h"
#include "Veldrin/UI/Models/Common/MenuEntryText.h"
#include "Veldrin/UI/Models/Inspector/KeyRecorder.h"

namespace veldrin::test::key_action_field_tests {
namespace {

using test::menuText;
using Lines = std::vector<std::string>;
const KeyModifiers kCommand = KeyModifiers::command;

class KeyActionFieldTest : public ::testing::Test {
  protected:
    KeyActionFieldTest() { engine = &fixture.make(); }

    // The push keys of layer 3, or its turn-right keys.
    KeyActionField field(
        const std::string& id = "3.push",
        std::optional<KeyAction> EncoderMapping::*member = &EncoderMapping::keyPush) {
        return KeyActionField(
            recorder, id,
            CapturedField<std::optional<KeyAction>>::member(CapturedMapping(*engine, 3), member));
    }
    KeyActionField turnField() { return field("3.turnRight", &EncoderMapping::keyTurnRight); }
    std::optional<KeyAction> pushKeys() const { return engine->config().mapping(3).keyPush; }
    void setPushKeys(std::optional<KeyAction> keys) {
        CapturedMapping(*engine, 3).modify([&](EncoderMapping& m) { m.keyPush = keys; });
    }
    static KeyAction combo(std::uint16_t code, KeyModifiers modifiers, std::string name) {
        return KeyAction::combo(KeyCombo{code, modifiers, std::move(name)});
    }

    test::EngineFixture fixture;
    ControlEngine* engine = nullptr;
    test::FakeKeyboard keyboard;
    KeyRecorder recorder{keyboard.monitorMaker()};
};

TEST_F(KeyActionFieldTest, RecordingRunsFromAClickToTheNextKeyPress) {
    EXPECT_EQ(field().buttonText(), "Record Shortcut");
    EXPECT_EQ(field().look(), KeyActionField::Look::empty);
    EXPECT_FALSE(keyboard.press(40, {}, "k")) << "idle: keys go to the app";

    field().click();
    EXPECT_TRUE(field().isRecording());
    EXPECT_EQ(field().buttonText(), "Type shortcut…");
    EXPECT_EQ(field().look(), KeyActionField::Look::recording);
    EXPECT_TRUE(keyboard.press(40, {KeyModifiers::option, kCommand}, "k"));
    EXPECT_EQ(pushKeys(), combo(40, {KeyModifiers::option, kCommand}, "K"));
    EXPECT_FALSE(field().isRecording());
    EXPECT_FALSE(keyboard.isMonitored()) << "the monitor goes with the recording";
    EXPECT_EQ(field().buttonText(), "Alt+Super+K");
    EXPECT_EQ(field().look(), KeyActionField::Look::action);
}

TEST_F(KeyActionFieldTest, EachKeyPressRecordsClearsOrKeepsTheBinding) {
    struct Case {
        const char* name;
        std::optional<std::uint16_t> code;
        KeyModifiers modifiers;
        const char* characters;
        std::optional<KeyAction> want;  // the binding afterwards, starting from Super+A
    };
    const auto start = combo(0, kCommand, "A");
    const Case cases[] = {
        {"Escape alone keeps", 53, {}, "\x1b", start},
        {"Shift-Escape is recorded", 53, KeyModifiers::shift, "\x1b",
         combo(53, KeyModifiers::shift, "⎋")},
        {"Delete alone clears", 51, {}, "\b", std::nullopt},
        {"Forward Delete alone clears", 117, {}, "", std::nullopt},
        {"Command-Delete is recorded", 51, kCommand, "\b", combo(51, kCommand, "⌫")},
        {"a letter is upper-cased", 40, {}, "k", combo(40, {}, "K")},
        {"F5 by its name", 96, {}, "", combo(96, {}, "F5")},
        {"Shift-F5", 96, KeyModifiers::shift, "", combo(96, KeyModifiers::shift, "F5")},
        {"Space by its name", 49, {}, " ", combo(49, {}, "Space")},
        {"a key without characters by its code", 71, {}, "", combo(71, {}, "Key 71")},
        {"Control-Option-Shift-Command",
         1,
         {KeyModifiers::control, KeyModifiers::option, KeyModifiers::shift, kCommand},
         "s",
         combo(1, {KeyModifiers::control, KeyModifiers::option, KeyModifiers::shift, kCommand},
               "S")},
        {"a key with no stored code records nothing", std::nullopt, {}, "", start},
    };
    for (const auto& c : cases) {
        setPushKeys(start);
        field().click();
        keyboard.press(c.code, c.modifiers, c.characters);
        EXPECT_EQ(pushKeys(), c.want) << c.name;
        EXPECT_FALSE(field().isRecording()) << c.name << ": every key press ends it";
    }
    EXPECT_EQ(
        combo(1, {KeyModifiers::control, KeyModifiers::option, KeyModifiers::shift, kCommand}, "S")
            .label(),
        "Ctrl+Alt+Shift+Super+S");
}

TEST_F(KeyActionFieldTest, ASecondFieldEndsTheFirstUnheardAndASecondClickCancels) {
    setPushKeys(combo(0, kCommand, "A"));
    field().click();
    turnField().click();
    EXPECT_FALSE(field().isRecording());
    EXPECT_EQ(field().buttonText(), "Super+A");
    keyboard.press(11, {}, "b");
    EXPECT_EQ(pushKeys(), combo(0, kCommand, "A")) << "the first field heard nothing";
    EXPECT_EQ(engine->config().mapping(3).keyTurnRight, combo(11, {}, "B"));

    field().click();
    field().click();
    EXPECT_FALSE(field().isRecording());
    EXPECT_FALSE(keyboard.press(11, {}, "b"));
    EXPECT_EQ(pushKeys(), combo(0, kCommand, "A"));
}

TEST_F(KeyActionFieldTest, MediaKeysWriteAtOnceAndLeaveTheRecordingRunning) {
    EXPECT_EQ(menuText(field().mediaEntries()),
              (Lines{"# Media keys", "Volume Up", "Volume Down", "Mute", "Play/Pause", "Next Track",
                     "Previous Track", "Brightness Up", "Brightness Down"}));
    field().click();
    test::choose(field().mediaEntries(), "Next Track");
    EXPECT_EQ(pushKeys(), KeyAction::media(MediaKey::next));
    EXPECT_TRUE(field().isRecording());
    const auto withAction = menuText(field().mediaEntries());
    EXPECT_EQ(Lines(withAction.end() - 2, withAction.end()), (Lines{"---", "Clear"}));
    test::choose(field().mediaEntries(), "Clear");
    EXPECT_EQ(pushKeys(), std::nullopt);
    EXPECT_TRUE(field().isRecording());
    keyboard.press(40, {}, "k");
    EXPECT_EQ(pushKeys(), combo(40, {}, "K")) << "the next key still records";
}

TEST_F(KeyActionFieldTest, LeavingEndsOnlyTheFieldsOwnRecording) {
    turnField().click();
    field().leave();
    EXPECT_TRUE(turnField().isRecording());
    turnField().leave();
    EXPECT_EQ(*recorder.recordingID(), std::nullopt);
}

TEST_F(KeyActionFieldTest, AMonitorTheSystemDeclinesLeavesTheFieldRecordingUntilStopped) {
    keyboard.declines = true;
    field().click();
    EXPECT_TRUE(field().isRecording());
    EXPECT_FALSE(recorder.hasMonitor());
    recorder.stop();  // the panel hides
    EXPECT_FALSE(field().isRecording());
}

TEST_F(KeyActionFieldTest, AWriteGoesToTheFieldsEngineAndNowhereOnceItIsGone) {
    field().click();
    fixture.engine.reset();
    keyboard.press(40, {}, "k");  // nothing to write into
    EXPECT_EQ(*recorder.recordingID(), std::nullopt);
}

}  // namespace
}  // namespace veldrin::test::key_action_field_tests
