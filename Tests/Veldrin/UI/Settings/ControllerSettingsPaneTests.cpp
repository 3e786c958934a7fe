#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "Support/FakeFileSystem.h"
#include "Support/FakeLPD8.h"
#include "Support/FakeMidiSystem.h"
#include "Support/NamedWidgets.h"
#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Settings/BrightnessSlider.h"
#include "Veldrin/UI/Settings/ControllerSettingsPane.h"
#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsPanes.h"
#include "Veldrin/UI/Settings/SettingsSection.h"
#include "Veldrin/UI/Settings/SetupRow.h"
#include "Veldrin/UI/Settings/StatusLine.h"
#include "Veldrin/UI/Shell/AppearanceApplier.h"
#include "VeldrinCore/Devices/DeviceProfileCoding.h"
#include "VeldrinCore/Devices/ResolvedProfile.h"
#include "VeldrinCore/Drivers/LPD8/LPD8Hardware.h"
#include "VeldrinCore/Drivers/Profile/ProfileDriver.h"
#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"
#include "VeldrinCore/Engine/EngineControlMoves.h"
#include "VeldrinCore/Midi/MidiEngine.h"

namespace veldrin::test {
namespace {

constexpr const char* kDevicesFolder = "/home/user/.local/share/Veldrin/Devices";

constexpr const char* kLPD8 = R"({
  "name": "Akai LPD8", "shortName": "LPD8", "match": ["LPD8"], "hardware": "akai-lpd8",
  "controls": [{"type": "pad", "count": 8, "note": 36}, {"type": "knob", "count": 8, "cc": 1}]
})";

constexpr const char* kOwnNano = R"({
  "name": "nanoKONTROL2", "shortName": "nanoKONTROL2", "match": ["nanoKONTROL2"],
  "controls": [{"type": "knob", "count": 8, "cc": 16},
               {"type": "button", "count": 8, "cc": 32, "label": "S"},
               {"type": "fader", "count": 8, "cc": 0}],
  "pairs": {"turns": "Knob", "presses": "S", "name": "Press each knob with its S button"}
})";

std::string text(const QWidget& page, const char* name) {
    return namedChild<QLabel>(page, name)->text().toStdString();
}

class ControllerSettingsPaneTest : public ::testing::Test, protected EngineFixture {
  protected:
    // A described controller read from `file` (`replaces`: the user's own in place of a
    // built-in one).
    ControlEngine& described(const char* json, std::optional<std::string> file,
                             bool replaces = false) {
        ResolvedProfile profile(deviceprofile::decode(json), false);
        profile.file = std::move(file);
        if (replaces) profile.replacesBuiltIn = "/usr/share/veldrin/Devices/nano.json";
        return make(std::make_unique<ProfileDriver>(
                        profile, 1, ProfileDriverServices{midi, scheduler, scheduler, defaults}),
                    false);
    }

    std::unique_ptr<ControllerSettingsPane> pane(ControlEngine& controller) {
        ControllerPageModel::Services services{controller, kDevicesFolder};
        services.show = [this](const std::optional<SettingsPage>& page) { opened.push_back(page); };
        services.moveToTrash = [this](const std::string&) { return trashFailure; };
        services.revealFile = [](const std::string&) {};
        return std::make_unique<ControllerSettingsPane>(std::move(services), [] {});
    }

    void plugIn(ControlEngine& controller) {
        driver->send(ControllerEvent::ConnectionChanged{MIDIConnectionState::connected(
            controller.layout().shortName + " In", controller.layout().shortName + " Out")});
    }

    // The Twister's own settings arrive, with the problems its driver finds in them.
    void twisterSettingsArrive(std::vector<TwisterProblem> problems) {
        driver->problemsValue = std::move(problems);
        TwisterSettings settings;
        settings.global.indicatorBrightness = 96;
        settings.global.rgbBrightness = 127;
        settings.readAt = 740000000;
        driver->send(ControllerEvent::SettingsReadStarted{});
        driver->send(
            ControllerEvent::SettingsRead{std::make_shared<const TwisterSettings>(settings), 0});
    }

    void name(int slot, const std::string& text) {
        engine->modifyConfig([&](AppConfig& config) {
            EncoderMapping mapping = config.mapping(slot);
            mapping.name = text;
            mapping.kind = TargetKind::systemVolume;
            config.setMapping(mapping);
        });
    }

    FakeMidiSystem midiSystem;
    FakeFileSystem files;
    MidiEngine midi{midiSystem, scheduler, scheduler, files};
    std::vector<std::optional<SettingsPage>> opened;
    std::optional<std::string> trashFailure;
};

TEST(BrightnessSlider, TypedNumbersAreClampedAndTheSliderRoundsHalvesUp) {
    BrightnessSlider slider("Indicator Brightness");
    std::vector<int> stored;
    slider.onChange = [&](int value) { stored.push_back(value); };
    slider.setValue(100);
    EXPECT_TRUE(stored.empty()) << "showing a value is not the user's edit";

    slider.field()->selectAll();
    QTest::keyClicks(slider.field(), "300");
    EXPECT_EQ(slider.value(), 127);
    EXPECT_EQ(slider.field()->text(), "127") << "replaced at once by the bound";
    slider.field()->selectAll();
    QTest::keyClicks(slider.field(), "-5");
    EXPECT_EQ(slider.value(), 0);
    EXPECT_EQ(slider.field()->text(), "0");
    EXPECT_EQ(slider.slider()->value(), 0);

    slider.slider()->setValue(635);
    EXPECT_EQ(slider.value(), 64) << "63.5 rounds away from zero";
    EXPECT_EQ(slider.field()->text(), "64");
    slider.slider()->setValue(634);
    EXPECT_EQ(slider.value(), 63);
    EXPECT_EQ(stored, (std::vector<int>{3, 30, 127, 0, 64, 63}));
    EXPECT_EQ(slider.slider()->width(), BrightnessSlider::kSliderWidth);
    EXPECT_EQ(slider.field()->width(), BrightnessSlider::kFieldWidth);
}

TEST_F(ControllerSettingsPaneTest, ATwisterShowsItsSectionsSetupsSharingAndSpeed) {
    ControlEngine& twister = make();
    auto page = pane(twister);
    page->show();
    EXPECT_TRUE(shownIn(*page, "twister"));
    EXPECT_EQ(page->findChild<QWidget*>("controller"), nullptr);
    EXPECT_TRUE(shownIn(*page, "setups"));
    EXPECT_TRUE(shownIn(*page, "sharing"));
    EXPECT_TRUE(shownIn(*page, "speed"));
    EXPECT_FALSE(shownIn(*page, "exportController"));
    EXPECT_FALSE(shownIn(*page, "pairing"));
    EXPECT_FALSE(shownIn(*page, "knobSpeed"));
    EXPECT_EQ(namedChild<QPushButton>(*page, "wheelSpeed")->text(), "Normal");

    EXPECT_TRUE(shownIn(*page, "channels")) << "not read yet: the channels are set by hand";
    EXPECT_FALSE(shownIn(*page, "readOnly"));
    EXPECT_FALSE(namedChild<QPushButton>(*page, "restoreFactory")->isEnabled());
    auto* encoders = namedChild<QComboBox>(*page, "channel1");
    EXPECT_EQ(encoders->count(), 16);
    EXPECT_EQ(encoders->itemText(15), "Channel 16");
    encoders->activated(6);
    EXPECT_EQ(twister.config().encoderChannel, 7);
    EXPECT_TRUE(namedChild<QPushButton>(*page, "restoreFactory")->isEnabled());

    plugIn(twister);
    EXPECT_EQ(namedChild<StatusLine>(*page, "status")->text(), "Connected");
    twisterSettingsArrive({{21, "Set its switch to CC Hold."}});
    EXPECT_TRUE(shownIn(*page, "readOnly"));
    EXPECT_FALSE(shownIn(*page, "channels"));
    EXPECT_TRUE(shownIn(*page, "problems"));

    twister.lastMessage().text = std::optional<std::string>("Ch 1 \u00B7 CC 3 \u00B7 64");
    EXPECT_EQ(text(*page, "lastMessage"), "Ch 1 \u00B7 CC 3 \u00B7 64");
}

TEST_F(ControllerSettingsPaneTest, TheAppsPanesShowAControllersPageForItsEngine) {
    ControlEngine& twister = make();
    SettingsContext context{defaults, scheduler};
    const SettingsPaneRegistry panes = builtInSettingsPanes();
    const SettingsPage page = SettingsPage::controller("Twister");
    EXPECT_EQ(panes.make(context, page), nullptr) << "no engine, no page";
    context.engine = &twister;
    std::unique_ptr<QWidget> made(panes.make(context, page));
    EXPECT_NE(dynamic_cast<ControllerSettingsPane*>(made.get()), nullptr);
}

TEST_F(ControllerSettingsPaneTest, AnotherBuiltInDriverShowsOnlyItsStatus) {
    ControllerLayout layout = ControllerLayout::twister();
    layout.deviceName = "Komplete Kontrol";
    layout.shortName = "KK";
    layout.configKey = "VeldrinCore.config.kompleteKontrol.v1";
    ControlEngine& keyboard = make(true, layout);
    auto page = pane(keyboard);
    page->show();
    EXPECT_EQ(page->findChild<QWidget*>("twister"), nullptr);
    EXPECT_EQ(namedChild<SettingsSection>(*page, "controller")->header()->text(),
              "Komplete Kontrol");
    EXPECT_EQ(namedChild<StatusLine>(*page, "status")->text(), "Not connected");
    EXPECT_FALSE(shownIn(*page, "ownDescription"));
    EXPECT_FALSE(shownIn(*page, "editControls"));
    EXPECT_FALSE(shownIn(*page, "exportController"));
    EXPECT_FALSE(shownIn(*page, "pairing"));
    EXPECT_EQ(page->findChild<QWidget*>("lpd8"), nullptr);
}

TEST_F(ControllerSettingsPaneTest, AnOwnDescriptionSaysItMovedOnlyWhenItDid) {
    ControlEngine& nano =
        described(kOwnNano, std::string(kDevicesFolder) + "/nanokontrol2.json", true);
    auto page = pane(nano);
    page->show();
    EXPECT_TRUE(shownIn(*page, "ownDescription"));
    EXPECT_TRUE(shownIn(*page, "editControls"));
    EXPECT_TRUE(shownIn(*page, "exportController"));
    EXPECT_TRUE(shownIn(*page, "pairing"));
    EXPECT_EQ(text(*page, "pairingName"), "Press each knob with its S button");

    trashFailure = "The file is locked.";
    namedChild<QPushButton>(*page, "useBuiltIn")->click();
    EXPECT_FALSE(shownIn(*page, "trashNote"));
    EXPECT_EQ(text(*page, "trashFailure"), "Couldn't move it to the Trash: The file is locked.");
    trashFailure.reset();
    namedChild<QPushButton>(*page, "useBuiltIn")->click();
    EXPECT_TRUE(shownIn(*page, "trashNote"));
    EXPECT_FALSE(shownIn(*page, "trashFailure"));

    namedChild<QPushButton>(*page, "editControls")->click();
    EXPECT_EQ(opened, std::vector<std::optional<SettingsPage>>{
                          SettingsPage::editController("nanoKONTROL2")});

    namedChild<QCheckBox>(*page, "paired")->click();
    EXPECT_TRUE(nano.controlMoves().isPaired());
    EXPECT_TRUE(namedChild<QCheckBox>(*page, "paired")->isChecked());
}

TEST_F(ControllerSettingsPaneTest, AnLPD8ShowsItsProgramsAndTheirToggles) {
    ControlEngine& lpd8 = described(kLPD8, "/usr/share/veldrin/Devices/akai-lpd8.json");
    FakeLPD8 device(*lpd8.controlMoves().lpd8Hardware(), scheduler);
    device.programs = {
        {1, programData(1, 9)}, {2, programData(2, 9, {3, 7})}, {3, programData(3, 9, {3})}};
    auto page = pane(lpd8);
    page->show();
    EXPECT_FALSE(namedChild<QPushButton>(*page, "readAgain")->isEnabled()) << "read on showing";
    scheduler.advance(6.5);
    EXPECT_EQ(text(*page, "program1"), "Channel 10 \u00B7 pads momentary");
    EXPECT_EQ(text(*page, "program2"), "Channel 10 \u00B7 pads 3, 7 toggle");
    EXPECT_EQ(text(*page, "program3"), "Channel 10 \u00B7 pad 3 toggle");
    EXPECT_EQ(text(*page, "program4"), "\u2013");
    EXPECT_EQ(text(*page, "status"), "The LPD8 didn't answer (is it plugged in?)");
    EXPECT_TRUE(namedChild<QPushButton>(*page, "makeMomentary")->isEnabled());
    const QLabel& toggles = *namedChild<QLabel>(*page, "program2");
    EXPECT_EQ(toggles.palette().color(QPalette::WindowText), TextColors::warning(page->palette()));
}

TEST_F(ControllerSettingsPaneTest, ANameBeingEditedStaysWithItsSetupWhenTheListChanges) {
    ControlEngine& twister = make();
    twister.setups().saveSetup("A");
    twister.setups().saveSetup("B");
    twister.setups().deleteSetup(twister.setups().setupList()->at(1).id);
    auto page = pane(twister);
    page->show();
    QApplication::setActiveWindow(page.get());
    const Uuid a = twister.setups().setupList()->at(0).id;
    SetupRow* row = nullptr;
    for (SetupRow* candidate : page->findChildren<SetupRow*>()) {
        if (candidate->id() == a) row = candidate;
    }
    ASSERT_NE(row, nullptr);
    auto* field = row->findChild<QLineEdit*>("name");
    field->setFocus();
    field->end(false);
    QTest::keyClicks(field, "1");
    // Another view switches: the controls in use become a setup at the top of the list.
    twister.setups().switchToSetup(a);
    ASSERT_EQ(twister.setups().setupList()->size(), 2u);
    QTest::keyClicks(field, "2");
    const auto& setups = *twister.setups().setupList();
    EXPECT_EQ(setups[0].name, "My Setup");
    EXPECT_EQ(setups[1].name, "A12");
    EXPECT_EQ(field->text(), "A12");
}

// Each setup's row keeps the height its two lines need once the page is laid out: the rows
// are filled after they are made, and the page's sizes must follow.
TEST_F(ControllerSettingsPaneTest, SetupRowsAreNeverSqueezedBelowTheirLines) {
    ControlEngine& twister = make();
    twister.setups().saveSetup("Standard Setup");
    twister.setups().saveSetup("Live");
    auto page = pane(twister);
    page->resize(640, page->sizeHint().height());
    page->show();
    QApplication::processEvents();
    const auto rows = page->findChildren<SetupRow*>();
    ASSERT_EQ(rows.size(), 2);
    for (const SetupRow* row : rows) {
        EXPECT_GE(row->height(), row->minimumSizeHint().height());
    }
}

TEST_F(ControllerSettingsPaneTest, ASetupsMenusAreFilledAsTheyOpenAndActOnTheirSetup) {
    ControlEngine& twister = make();
    twister.setups().saveSetup("Standard Setup");
    auto page = pane(twister);
    page->show();
    auto* row = page->findChild<SetupRow*>();
    ASSERT_NE(row, nullptr);
    const auto choose = [&](const char* button, const QString& title) {
        QMenu* menu = namedChild<QToolButton>(*row, button)->menu();
        Q_EMIT menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->text() == title) return action->trigger();
        }
        ADD_FAILURE() << "no " << title.toStdString();
    };
    choose("banks", "Bank 2");
    EXPECT_EQ(namedChild<QToolButton>(*row, "banks")->text(), "Bank 2");
    workspace.running = {{"firefox.desktop", "Firefox"}};
    choose("app", "While Firefox runs");
    EXPECT_EQ(twister.setups().setupList()->at(0).whileRunning, "firefox.desktop");
    choose("more", "Delete \u201CStandard Setup\u201D");
    EXPECT_TRUE(twister.setups().setupList()->empty());
}

// Pictures for a person to look at, written under the build folder and never compared: a
// Twister not yet read and read, an LPD8 with toggle pads and a controller of the user's own
// description, each in the light and dark looks.
class ControllerSettingsPictures : public ControllerSettingsPaneTest {
  protected:
    void picture(const QString& name, const std::function<ControlEngine&()>& makeEngine,
                 const std::function<void(ControlEngine&, QWidget&)>& play = {}) {
        const QPalette before = QApplication::palette();
        for (const bool dark : {false, true}) {
            QApplication::setPalette(dark ? AppearanceApplier::darkPalette()
                                          : AppearanceApplier::lightPalette());
            ControlEngine& controller = makeEngine();
            QWidget window;
            window.setAutoFillBackground(true);
            auto* layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
            auto page = pane(controller);
            QWidget& shownPage = *page;
            layout->addWidget(page.release());
            window.resize(640, 400);
            window.show();
            if (play) play(controller, shownPage);
            window.adjustSize();
            window.resize(640, window.sizeHint().height());
            QApplication::processEvents();
            const QImage image = window.grab().toImage();
            EXPECT_GT(image.height(), 300) << name.toStdString();
            QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
            image.save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/controller-") + name + "-" +
                       (dark ? "dark" : "light") + ".png");
        }
        QApplication::setPalette(before);
    }
};

TEST_F(ControllerSettingsPictures, TwisterUnreadAndRead) {
    picture("twister-unread", [this]() -> ControlEngine& {
        ControlEngine& twister = make();
        plugIn(twister);
        return twister;
    });
    picture("twister-read", [this]() -> ControlEngine& {
        ControlEngine& twister = make();
        plugIn(twister);
        name(21, "Delay");
        twisterSettingsArrive({{21,
                                "Its switch is set to Toggle: set it to CC Hold so long "
                                "presses and double presses work."},
                               {std::nullopt,
                                "Side buttons are set to Bank: set one to CC Hold "
                                "to learn it as Shift."}});
        twister.learnShiftButton();
        driver->offerButton({4, 8, false, true, false});
        twister.lastMessage().text = std::optional<std::string>("Ch 1 \u00B7 CC 3 \u00B7 64");
        twister.learnMeterButton();
        // The second look finds the setups the first one stored.
        if (twister.setups().setupList()->empty()) {
            twister.setups().saveSetup("Standard Setup");
            twister.setups().saveSetup("Live");
            const Uuid live = twister.setups().setupList()->at(1).id;
            twister.setups().setBanks(std::set<std::int64_t>{1}, live);
            twister.setups().setWhileRunning("com.ableton.live", live);
        }
        return twister;
    });
}

TEST_F(ControllerSettingsPictures, LPD8WithTogglePads) {
    std::unique_ptr<FakeLPD8> device;
    picture(
        "lpd8",
        [&]() -> ControlEngine& {
            ControlEngine& lpd8 = described(kLPD8, "/usr/share/veldrin/Devices/akai-lpd8.json");
            device = std::make_unique<FakeLPD8>(*lpd8.controlMoves().lpd8Hardware(), scheduler);
            for (int n = 1; n <= 4; ++n) device->programs[n] = programData(n, 9);
            device->programs[2] = programData(2, 9, {3, 7});
            device->programs[4] = programData(4, 0, {1});
            return lpd8;
        },
        [this](ControlEngine&, QWidget&) { scheduler.advance(6.5); });
}

TEST_F(ControllerSettingsPictures, OwnDescription) {
    picture(
        "own-description",
        [this]() -> ControlEngine& {
            return described(kOwnNano, std::string(kDevicesFolder) + "/nanokontrol2.json", true);
        },
        [](ControlEngine&, QWidget& page) {
            namedChild<QPushButton>(page, "useBuiltIn")->click();
        });
}

}  // namespace
}  // namespace veldrin::test
