#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "Support/FakeAppRestart.h"
#include "Support/FakeFileSystem.h"
#include "Support/FakeMidiSystem.h"
#include "Support/NamedWidgets.h"
#include "Veldrin/UI/Settings/AddControllerPane.h"
#include "Veldrin/UI/Settings/ControlRows.h"
#include "Veldrin/UI/Settings/ControlsEditorSections.h"
#include "Veldrin/UI/Settings/EditControllerPane.h"
#include "Veldrin/UI/Settings/LearnedCell.h"
#include "Veldrin/UI/Settings/SelectedControlSection.h"
#include "Veldrin/UI/Settings/SettingsPanes.h"
#include "VeldrinCore/Devices/ControllerLearner.h"
#include "VeldrinCore/Devices/DeviceProfileCoding.h"
#include "VeldrinCore/Devices/DeviceProfiles.h"
#include "VeldrinCore/Devices/ResolvedProfile.h"
#include "VeldrinCore/Drivers/Profile/ProfileDriver.h"
#include "VeldrinCore/Midi/MidiEngine.h"

namespace veldrin::test::controller_setup_panes_tests {
namespace {

constexpr const char* kFile = "/home/user/.local/share/Veldrin/Devices/mixer-eight.json";
constexpr const char* kMixer = R"({
  "name": "Mixer Eight", "shortName": "Mixer8", "match": ["Mixer Eight"], "columns": 4,
  "controls": [{"type": "knob", "count": 4, "cc": 20, "feedback": "ring"},
               {"type": "fader", "count": 3, "cc": 30},
               {"type": "button", "cc": 40, "label": "Rec"}]
})";

MIDIMessage cc(int number, int value) {
    return {MIDIMessage::Kind::controlChange, 0, static_cast<std::uint8_t>(number),
            static_cast<std::uint8_t>(value)};
}
MIDIMessage noteOn(int number) {
    return {MIDIMessage::Kind::noteOn, 9, static_cast<std::uint8_t>(number), 100};
}

// The two pages over a fake MIDI system; the test plugs in and plays the controller.
class ControllerSetupPanesTest : public ::testing::Test, protected EngineFixture {
  protected:
    ControllerSetupPanesTest() {
        EXPECT_FALSE(midi.start());
        context.devicesFolder = "/home/user/.local/share/Veldrin/Devices";
        context.controllerSetup.makeLearner = [this] {
            return std::make_unique<ControllerLearner>(midi, profiles, random);
        };
        context.controllerSetup.requestedPort = &requestedPort;
        context.show = [this](const std::optional<SettingsPage>& page) { opened.push_back(page); };
    }

    void play(const std::string& port, const MIDIMessage& message) {
        midiSystem.inject(midiSystem.sourceNamed(port), message);
    }

    ControlEngine& mixer() {
        files.write(kFile, kMixer);
        ResolvedProfile profile(deviceprofile::decode(kMixer), false);
        profile.file = kFile;
        return make(std::make_unique<ProfileDriver>(
                        profile, 1, ProfileDriverServices{midi, scheduler, scheduler, defaults}),
                    false);
    }

    // The page in a settings-sized window, saved as a picture for a person to look at.
    void picture(QWidget& page, const QString& name) {
        QScrollArea window;
        window.setWidgetResizable(true);
        window.setWidget(&page);
        window.resize(660, 900);
        window.show();
        // Each pass lays out one more level of the nested forms.
        for (int pass = 0; pass < 8; ++pass) QApplication::processEvents();
        // Fades shown at their end.
        for (auto* fade : page.findChildren<QVariantAnimation*>()) {
            fade->setCurrentTime(fade->duration());
        }
        const QImage image = window.grab().toImage();
        window.takeWidget();
        QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
        image.save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/controller-") + name + ".png");
    }

    FakeMidiSystem midiSystem;
    FakeFileSystem files;
    MidiEngine midi{midiSystem, scheduler, scheduler, files};
    DeviceProfiles profiles{files, std::nullopt};
    Published<std::optional<std::string>> requestedPort;
    std::vector<std::optional<SettingsPage>> opened;
    SettingsContext context{defaults, scheduler};
};

TEST_F(ControllerSetupPanesTest, TheAddPageLearnsAChosenDeviceAndShowsItsTiles) {
    AddControllerPane page(context);
    EXPECT_TRUE(shownIn(page, "noDevices"));
    EXPECT_FALSE(shownIn(page, "devicePicker"));
    EXPECT_TRUE(shownIn(page, "import"));
    EXPECT_FALSE(shownIn(page, "learning"));

    midiSystem.addDevice("Studio Pads", 501, true, true, "Studio Pads MIDI");
    scheduler.advance(2.0);
    auto* picker = namedChild<QComboBox>(page, "devicePicker");
    ASSERT_TRUE(shownIn(page, "devicePicker")) << "plugged in while the page shows";
    ASSERT_EQ(picker->count(), 2);
    EXPECT_EQ(picker->itemText(0).toStdString(), "Choose…");
    picker->setCurrentIndex(1);
    picker->activated(1);
    EXPECT_EQ(namedChild<QLineEdit>(page, "name")->text().toStdString(), "Studio Pads");
    EXPECT_TRUE(shownIn(page, "learning"));
    EXPECT_FALSE(shownIn(page, "import"));
    EXPECT_TRUE(shownIn(page, "hint"));
    EXPECT_FALSE(namedChild<QPushButton>(page, "save")->isEnabled());
    picture(page, "add-first-touch");

    for (int knob = 0; knob < 10; ++knob) {
        for (int value : {10, 60, 100}) play("Studio Pads MIDI", cc(20 + knob, value));
    }
    for (int pad = 0; pad < 3; ++pad) play("Studio Pads MIDI", noteOn(36 + pad));
    page.model().learner().setStartsRow(true, page.model().learner().controls->at(10).id);
    EXPECT_FALSE(shownIn(page, "hint"));
    EXPECT_EQ(page.editor()->rows()->tiles().size(), 13u);
    EXPECT_TRUE(page.editor()->rows()->tiles().back()->tile().isTouched);
    EXPECT_TRUE(shownIn(page, "selectedControl"));
    EXPECT_TRUE(namedChild<QPushButton>(page, "save")->isEnabled());
    picture(page, "add-learning");
}

TEST_F(ControllerSetupPanesTest, ATileDraggedOverAnotherTakesItsPlaceAndKeepsItsTile) {
    AddControllerPane page(context);
    midiSystem.addDevice("Knobs", 502, true, true, "Knobs");
    midiSystem.notify();
    scheduler.runDue();
    namedChild<QComboBox>(page, "devicePicker")->activated(1);
    for (int knob = 0; knob < 4; ++knob) play("Knobs", cc(20 + knob, 30));
    ControlRows& rows = *page.editor()->rows();
    const auto before = rows.tiles();

    page.editor()->model().startDrag(before[0]->tile().id);
    QMimeData carried;
    carried.setText(QString::fromStdString(before[0]->tile().id.uuidString()));
    QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, &carried, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(before[2], &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(rows.tiles(),
              (std::vector<LearnedCell*>{before[1], before[2], before[0], before[3]}));

    rows.setFocus();
    page.model().learner().selected = before[1]->tile().id;
    QTest::keyClick(&rows, Qt::Key_Delete);
    EXPECT_EQ(rows.tiles().size(), 3u);
    EXPECT_EQ(page.model().learner().selected.get(), before[2]->tile().id);
}

TEST_F(ControllerSetupPanesTest, AnOfferedPortIsLearnedWhenThePageOpens) {
    midiSystem.addDevice("Keys 49", 503, true, true, "Keys 49 MIDI");
    requestedPort = std::string("Keys 49 MIDI");
    std::unique_ptr<QWidget> page(
        builtInSettingsPanes().make(context, SettingsPage::addController()));
    auto* add = dynamic_cast<AddControllerPane*>(page.get());
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->model().learner().port.get(), "Keys 49 MIDI");
    EXPECT_EQ(namedChild<QComboBox>(*page, "devicePicker")->currentText().toStdString(),
              "Keys 49 MIDI");
    EXPECT_EQ(requestedPort.get(), std::nullopt);
}

TEST_F(ControllerSetupPanesTest, TheEditPageSavesWithoutARestartAndCancelGoesBack) {
    context.engine = &mixer();
    EditControllerPane page(context);
    auto* save = namedChild<QPushButton>(page, "save");
    EXPECT_EQ(save->text().toStdString(), "Save");
    EXPECT_EQ(namedChild<SettingsSection>(page, "controller")->header()->text().toStdString(),
              "Edit Mixer Eight");
    EXPECT_EQ(page.editor()->rows()->tiles().size(), 8u);

    auto& learner = page.model().learner();
    learner.selected = learner.controls->at(4).id;
    auto* type = namedChild<QComboBox>(page, "type");
    EXPECT_EQ(type->currentText().toStdString(), "Fader");
    picture(page, "edit");

    save->click();
    EXPECT_TRUE(shownIn(page, "saved"));
    EXPECT_FALSE(shownIn(page, "showFile"));
    EXPECT_FALSE(shownIn(page, "restartNow"));
    namedChild<QPushButton>(page, "cancel")->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], SettingsPage::controller("Mixer8"));
}

TEST_F(ControllerSetupPanesTest, WithARestartTheEditPageSavesAndRestarts) {
    FakeAppRestart restart;
    context.restart = &restart;
    context.engine = &mixer();
    EditControllerPane page(context);
    auto* save = namedChild<QPushButton>(page, "save");
    EXPECT_EQ(save->text().toStdString(), "Save and Restart");
    save->click();
    EXPECT_EQ(restart.relaunches, 1);
}

}  // namespace
}  // namespace veldrin::test::controller_setup_panes_tests
