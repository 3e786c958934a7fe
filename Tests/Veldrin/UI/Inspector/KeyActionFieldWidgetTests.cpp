#include "Veldrin/UI/Inspector/KeyActionFieldWidget.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "Platform/XKeyboardLayout.h"
#include "Platform/XTestKeySender.h"
#include "Support/EngineFixture.h"
#include "Veldrin/UI/Inspector/ChooserPictures.h"
#include "Veldrin/UI/Inspector/InspectorRowHost.h"
#include "Veldrin/UI/Inspector/KeyEventMonitor.h"
#include "Veldrin/UI/Models/Inspector/KeyRecorder.h"

namespace veldrin {
namespace {

using Mods = KeyModifiers;

class KeyActionFieldWidgetTest : public ::testing::Test {
  protected:
    KeyActionFieldWidgetTest() {
        engine = &fixture.make();
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(push);
        layout->addWidget(turn);
        layout->addWidget(text);
        host = std::make_unique<test::InspectorRowHost>("Keys", column);
        push->setField("3.push", CapturedField<std::optional<KeyAction>>::member(
                                     CapturedMapping(*engine, 3), &EncoderMapping::keyPush));
        turn->setField("3.turnRight",
                       CapturedField<std::optional<KeyAction>>::member(
                           CapturedMapping(*engine, 3), &EncoderMapping::keyTurnRight));
        // A window shortcut that a recording must keep from firing.
        closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
        closeAction->setShortcutContext(Qt::WindowShortcut);
        closeAction->setParent(host->window.get());
        host->window->addAction(closeAction);
        QObject::connect(closeAction, &QAction::triggered, [this] { ++closes; });
        host->show();
        text->setFocus();
        test::settleWidgets();
    }
    std::optional<KeyAction> pushKeys() const { return engine->config().mapping(3).keyPush; }
    static KeyAction combo(std::uint16_t code, KeyModifiers modifiers, std::string name) {
        return KeyAction::combo(KeyCombo{code, modifiers, std::move(name)});
    }

    test::EngineFixture fixture;
    ControlEngine* engine = nullptr;
    // No keyboard map in these tests: keys are read from the events.
    KeyRecorder recorder{KeyEventMonitor::maker(nullptr)};
    KeyActionFieldWidget* push = new KeyActionFieldWidget(recorder);
    KeyActionFieldWidget* turn = new KeyActionFieldWidget(recorder);
    QLineEdit* text = new QLineEdit;
    QAction* closeAction = new QAction;
    int closes = 0;
    std::unique_ptr<test::InspectorRowHost> host;
};

TEST_F(KeyActionFieldWidgetTest, ARecordingTakesTheNextKeyFromWhereverItWasMeantFor) {
    EXPECT_EQ(push->recordButton()->text(), "Record Shortcut");
    QTest::keyClick(text, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(closes, 1) << "the shortcut works while nothing records";

    push->recordButton()->click();
    EXPECT_EQ(push->recordButton()->text(), "Type shortcut…");
    const QImage recording = test::screenPicture(push, {});
    QTest::keyClick(text, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(closes, 1) << "Ctrl+W is recorded, not run";
    EXPECT_EQ(pushKeys(), combo(13, Mods::control, "W"));
    EXPECT_EQ(push->recordButton()->text(), "Ctrl+W");

    push->recordButton()->click();
    QTest::keyClick(text, Qt::Key_Shift, Qt::ShiftModifier);  // a modifier alone
    EXPECT_EQ(push->recordButton()->text(), "Type shortcut…");
    QTest::keyClick(text, Qt::Key_K, Qt::AltModifier | Qt::MetaModifier);
    EXPECT_EQ(pushKeys(), combo(40, {Mods::option, Mods::command}, "K"));
    EXPECT_EQ(push->recordButton()->text(), "Alt+Super+K");
    EXPECT_TRUE(text->text().isEmpty()) << "no key reached the text field";
    QTest::keyClick(text, Qt::Key_K);
    EXPECT_EQ(text->text(), "k") << "after the recording keys type again";

    test::savePicture(recording, "key-field-recording");
    test::savePicture(test::screenPicture(push, {}), "key-field-recorded");
}

TEST_F(KeyActionFieldWidgetTest, EscapeKeepsDeleteClearsAndNamedKeysKeepTheirNames) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::optional<KeyAction> want;
    };
    const auto start = combo(0, Mods::command, "A");
    const Case cases[] = {
        {"Escape alone keeps", Qt::Key_Escape, Qt::NoModifier, start},
        {"Shift-Escape", Qt::Key_Escape, Qt::ShiftModifier, combo(53, Mods::shift, "⎋")},
        {"Command-Delete", Qt::Key_Backspace, Qt::MetaModifier, combo(51, Mods::command, "⌫")},
        {"F5", Qt::Key_F5, Qt::NoModifier, combo(96, {}, "F5")},
        {"a key with no stored code", Qt::Key_Print, Qt::NoModifier, start},
        {"Delete alone clears", Qt::Key_Backspace, Qt::NoModifier, std::nullopt},
    };
    for (const auto& c : cases) {
        CapturedMapping(*engine, 3).modify([&](EncoderMapping& m) { m.keyPush = start; });
        push->recordButton()->click();
        QTest::keyClick(text, c.key, c.modifiers);
        EXPECT_EQ(pushKeys(), c.want) << c.name;
        EXPECT_EQ(*recorder.recordingID(), std::nullopt) << c.name;
    }
}

TEST_F(KeyActionFieldWidgetTest, ASecondFieldOrASecondClickEndsTheFirstUnheard) {
    push->recordButton()->click();
    turn->recordButton()->click();
    EXPECT_EQ(push->recordButton()->text(), "Record Shortcut");
    EXPECT_EQ(turn->recordButton()->text(), "Type shortcut…");
    turn->recordButton()->click();
    EXPECT_EQ(turn->recordButton()->text(), "Record Shortcut");
    QTest::keyClick(text, Qt::Key_K);
    EXPECT_EQ(pushKeys(), std::nullopt);
    EXPECT_EQ(text->text(), "k");
}

TEST_F(KeyActionFieldWidgetTest, TheMediaMenuWritesAtOnceAndOffersClearOnlyWithAnAction) {
    push->recordButton()->click();
    push->showMediaMenu();
    QMenu* menu = push->mediaMenu();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(test::findAction(menu, "Clear"), nullptr);
    test::findAction(menu, "Play/Pause")->trigger();
    menu->hide();
    EXPECT_EQ(pushKeys(), KeyAction::media(MediaKey::playPause));
    EXPECT_EQ(push->recordButton()->text(), "Type shortcut…") << "the recording goes on";

    push->showMediaMenu();
    ASSERT_NE(test::findAction(menu, "Clear"), nullptr);
    test::savePicture(test::screenPicture(push, {menu}), "key-field-media-menu");
    menu->hide();
    QTest::keyClick(text, Qt::Key_K);
    EXPECT_EQ(pushKeys(), combo(40, {}, "K"));
}

TEST_F(KeyActionFieldWidgetTest, HidingTheFieldEndsItsRecording) {
    push->recordButton()->click();
    host->window->hide();
    EXPECT_EQ(*recorder.recordingID(), std::nullopt);
}

// Keys typed on an X server, as a user types them: the field reads each key before Shift
// from the keyboard map, so ⇧1 is the key 1 with Shift, not "!".
TEST(KeyActionFieldOnX, RealKeyPressesAreRecordedBeforeShift) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        GTEST_SKIP() << "needs an X server (runs under Xvfb)";
    }
    XTestKeySender keyboard;
    ASSERT_TRUE(keyboard.isTrusted());
    test::EngineFixture fixture;
    ControlEngine& engine = fixture.make();
    KeyRecorder recorder{KeyEventMonitor::maker(std::make_shared<const XKeyboardLayout>())};
    auto* field = new KeyActionFieldWidget(recorder);
    field->setField("3.push", CapturedField<std::optional<KeyAction>>::member(
                                  CapturedMapping(engine, 3), &EncoderMapping::keyPush));
    test::InspectorRowHost host("Keys", field);
    host.show();
    // Keys from the X server go to the window holding the input focus, and a window takes it
    // only once it is mapped: asked for earlier (as on a busy machine), the keys are lost.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.window.get()));
    host.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.window.get()));
    test::settleWidgets();

    const auto record = [&](const KeyAction& typed) {
        field->recordButton()->click();
        keyboard.post(typed);
        QElapsedTimer waited;
        waited.start();
        while (recorder.recordingID()->has_value() && waited.elapsed() < 5000) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return engine.config().mapping(3).keyPush;
    };
    const KeyAction shiftOne = KeyAction::combo({18, KeyModifiers::shift, "1"});
    EXPECT_EQ(record(shiftOne), shiftOne);
    const KeyAction optionCommandK =
        KeyAction::combo({40, {KeyModifiers::option, KeyModifiers::command}, "K"});
    EXPECT_EQ(record(optionCommandK), optionCommandK);
    const KeyAction slash = KeyAction::combo({44, {}, "/"});
    EXPECT_EQ(record(slash), slash);
}

}  // namespace
}  // namespace veldrin
