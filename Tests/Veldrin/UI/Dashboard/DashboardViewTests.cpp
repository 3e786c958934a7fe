#include "Veldrin/UI/Dashboard/DashboardView.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/AlsaMidiSystem.h"
#include "Platform/SpinEventLoop.h"
#include "Support/DeviceManagerFixture.h"
#include "Support/EngineFixture.h"
#include "Support/FaceBoxLayout.h"
#include "Veldrin/UI/Dashboard/DashboardPanel.h"
#include "Veldrin/UI/Dashboard/DashboardWindow.h"
#include "Veldrin/UI/Dashboard/KnobGridWidget.h"
#include "Veldrin/UI/Models/Common/LabelSources.h"
#include "Veldrin/UI/Models/Dashboard/FaceZoom.h"
#include "Veldrin/UI/Models/Dashboard/GridHover.h"
#include "Veldrin/UI/Models/Dashboard/KnobClipboard.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "Veldrin/UI/Shell/AppearanceApplier.h"
#include "VeldrinCore/Midi/MIDIError.h"

namespace veldrin {
namespace {

// A controller drawn as its face: two controls per bank on a 300 × 200 face, two banks.
ControllerLayout faceLayout() {
    auto layout =
        test::faceBoxLayout({ControlKind::knobWithRing, ControlKind::pad}, Face{300, 200, 12, {}});
    layout.places =
        std::vector<Place>{test::facePlace(40, 50, 80, 80), test::facePlace(180, 50, 80, 80)};
    return layout;
}

// One dashboard on screen (offscreen) with the window's objects around it.
struct Shown {
    test::EngineFixture f;
    ControlEngine& engine;
    PanelState panel;
    KnobSelection selection;
    FaceZoom zoom{f.defaults};
    KnobClipboard clipboard;
    LabelSources labels;
    std::shared_ptr<GridHover> hover = std::make_shared<GridHover>();
    int settingsShown = 0;
    int quits = 0;
    std::vector<std::string> opened;  // menus, as they are filled
    std::unique_ptr<DashboardView> view;

    // `alone`: the view is shown as a window of its own; else it waits for its window.
    // `midiFailure`: what starting MIDI reports to the engine.
    explicit Shown(std::optional<ControllerLayout> layout = std::nullopt, bool deviceWindow = false,
                   const AppConfig& config = {}, bool alone = true,
                   std::optional<std::string> midiFailure = std::nullopt)
        : engine(made(f, config, layout.value_or(ControllerLayout::twister()),
                      std::move(midiFailure))),
          panel(f.defaults, deviceWindow ? std::optional(engine.layout().shortName) : std::nullopt),
          selection(f.defaults,
                    deviceWindow ? std::optional(engine.layout().shortName) : std::nullopt) {
        DashboardView::Setup setup{engine, panel, selection, f.defaults, zoom, clipboard, labels};
        setup.hover = hover;
        setup.showSettings = [this] { ++settingsShown; };
        setup.quit = [this] { ++quits; };
        setup.populateMoreMenu = [this](QMenu& menu) {
            opened.push_back("More");
            menu.addAction("Undo");
        };
        setup.scenesTooltip = [] {
            return std::string("Scenes \u00B7 last used: \u201CScene 1\u201D");
        };
        view = std::make_unique<DashboardView>(std::move(setup));
        if (!alone) return;
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QApplication::processEvents();
    }

    static ControlEngine& made(test::EngineFixture& f, const AppConfig& config,
                               ControllerLayout layout, std::optional<std::string> midiFailure) {
        f.midiFailure = std::move(midiFailure);
        return f.make(config, true, std::move(layout));
    }

    void connect() {
        f.driver->send(ControllerEvent::ConnectionChanged{
            MIDIConnectionState::connected("Twister In", "Twister Out")});
        QApplication::processEvents();
    }
    template <typename T>
    T* find(const char* name) const {
        return view->findChild<T*>(name);
    }
    QString text(const char* name) const { return find<QLabel>(name)->text(); }
    bool isShown(const char* name) const {
        auto* widget = find<QWidget>(name);
        return widget && widget->isVisibleTo(view.get());
    }
    std::vector<std::string> shortcuts() const {
        std::vector<std::string> keys;
        for (auto* shortcut : view->findChildren<QShortcut*>()) {
            keys.push_back(shortcut->key().toString().toStdString());
        }
        return keys;
    }
};

// Pictures for a person to look at; written under the build folder, never compared. The view
// is shown at its ideal size, in `palette`, without a focused field.
void snapshot(DashboardView& view, const QPalette& palette, const QString& name) {
    view.setPalette(palette);
    view.setFocus();
    QApplication::processEvents();
    view.resize(view.sizeHint());
    QApplication::processEvents();
    QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
    view.grab().save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/") + name + ".png");
}

// On a computer without a sequencer the MIDI line says in words what is missing, as the app
// passes on the ALSA adapter's failure; the failed call and its number are for the log.
TEST(DashboardView, WithoutASequencerTheMIDILineSaysWhatIsMissing) {
    if (std::filesystem::exists("/dev/snd/seq")) GTEST_SKIP() << "this machine has a sequencer";
    AlsaMidiSystem alsa;
    const auto failure = alsa.createClient("VeldrinCore", [](MidiNotification) {});
    ASSERT_TRUE(failure);
    Shown x(std::nullopt, false, {}, true, MIDIError::from(*failure).userText());
    ASSERT_TRUE(x.isShown("midiError"));
    EXPECT_EQ(x.text("midiError"),
              "This computer has no ALSA sequencer, so MIDI controllers can't be used.");
    EXPECT_FALSE(x.text("midiError").contains("snd_seq_open"));
    snapshot(*x.view, QApplication::palette(), "panel-midi-without-sequencer");
}

TEST(DashboardView, ATwisterInTheMenuBarPanelShowsItsHeaderBanksAndGrid) {
    Shown x;
    EXPECT_EQ(x.text("title"), "Veldrin");
    EXPECT_EQ(x.text("connectionText"), "Twister not found");
    EXPECT_EQ(x.find<QWidget>("connection")->toolTip(),
              "No Midi Fighter Twister found. Check the USB cable, or Rescan MIDI.");
    EXPECT_FALSE(x.isShown("device"));
    EXPECT_FALSE(x.isShown("midiError"));
    EXPECT_FALSE(x.isShown("stopLEDTest"));
    EXPECT_TRUE(x.isShown("inspectorButton"));
    EXPECT_TRUE(x.isShown("pinButton"));
    EXPECT_FALSE(x.isShown("shiftButton"));
    EXPECT_EQ(x.find<QWidget>("scenes")->toolTip(), "Scenes \u00B7 last used: \u201CScene 1\u201D");
    for (const char* name : {"inspectorButton", "pinButton", "scenes", "more"}) {
        EXPECT_EQ(x.find<QWidget>(name)->size(), QSize(22, 22)) << name;
    }
    for (int bank = 1; bank <= 4; ++bank) {
        const auto name = QStringLiteral("bank%1").arg(bank).toStdString();
        EXPECT_TRUE(x.isShown(name.c_str())) << name;
    }
    EXPECT_FALSE(x.isShown("bank5"));
    EXPECT_EQ(x.find<QLineEdit>("bankName")->placeholderText(), "Bank 1");
    ASSERT_NE(x.find<KnobGridWidget>("knobGrid"), nullptr);
    EXPECT_EQ(x.hover->cardFrames().size(), 16u);
    EXPECT_EQ(x.shortcuts(), (std::vector<std::string>{"Ctrl+,", "Ctrl+Q"}))
        << "a grid of cards has no zoom";

    // The window is told the dashboard's ideal size, padding included.
    const QSize ideal = x.view->sizeHint();
    EXPECT_EQ(x.panel.contentSize->width, ideal.width());
    EXPECT_EQ(x.panel.contentSize->height, ideal.height());
    EXPECT_GT(ideal.width(), 4 * 112);

    x.connect();
    EXPECT_EQ(x.text("connectionText"), "Twister connected");
    EXPECT_EQ(x.find<QWidget>("connection")->toolTip(), "In: Twister In\nOut: Twister Out");
}

TEST(DashboardView, ButtonsAndPillsActOnTheWindowAndTheEngine) {
    Shown x;
    x.connect();
    QTest::mouseClick(x.find<QWidget>("inspectorButton"), Qt::LeftButton);
    EXPECT_TRUE(*x.panel.showInspector);
    EXPECT_EQ(x.find<QWidget>("inspectorButton")->toolTip(), "Hide knob settings");
    QTest::mouseClick(x.find<QWidget>("pinButton"), Qt::LeftButton);
    EXPECT_TRUE(*x.panel.isPinned());

    QTest::mouseClick(x.find<QWidget>("bank3"), Qt::LeftButton);
    EXPECT_EQ(*x.selection.bank(), 2);
    EXPECT_EQ(*x.engine.banks().twisterBank(), 2) << "the Twister follows";
    QAccessibleInterface* grid =
        QAccessible::queryAccessibleInterface(x.find<KnobGridWidget>("knobGrid"));
    ASSERT_TRUE(grid && grid->childCount() > 0);
    EXPECT_EQ(grid->child(0)->text(QAccessible::Name), "Bank 3, knob 1")
        << "the grid shows the new bank";
    EXPECT_EQ(x.find<QWidget>("bank3")->toolTip(), "Bank 3 (the Twister is on this bank)");

    x.engine.setLEDTestEnabled(true);
    x.f.scheduler.advance(0.1);
    x.view->refresh();
    ASSERT_TRUE(x.isShown("stopLEDTest"));
    QTest::mouseClick(x.find<QPushButton>("stopLEDTest"), Qt::LeftButton);
    EXPECT_FALSE(x.engine.isLEDTestEnabled());
    EXPECT_FALSE(x.isShown("stopLEDTest"));
}

TEST(DashboardView, AFaceInItsOwnWindowHasNoPinAndZoomsFromTheKeyboard) {
    Shown x(faceLayout(), true);
    EXPECT_EQ(x.text("title"), "FaceBox");
    EXPECT_EQ(x.text("connectionText"), "Not found");
    EXPECT_FALSE(x.isShown("pinButton"));
    EXPECT_EQ(x.shortcuts(), (std::vector<std::string>{"Ctrl+,", "Ctrl+Q", "Ctrl++",
                                                       "Ctrl+=", "Ctrl+-", "Ctrl+0"}));
    EXPECT_EQ(x.find<QWidget>("title")->mapTo(x.view.get(), QPoint(0, 0)).x(), 14 + 18);

    x.view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(x.view.get()));
    QTest::keyClick(x.view.get(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(x.zoom.zoom("FaceBox"), 1.15);
    QApplication::processEvents();
    EXPECT_EQ(x.panel.contentSize->width, x.view->sizeHint().width()) << "the window refits";
    QTest::keyClick(x.view.get(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_TRUE(x.zoom.zooms->empty());
    QTest::keyClick(x.view.get(), Qt::Key_Comma, Qt::ControlModifier);
    QTest::keyClick(x.view.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(x.settingsShown, 1);
    EXPECT_EQ(x.quits, 1);
}

TEST(DashboardView, TypingABankNameStaysOnItsBankWhenTheTwisterMoves) {
    Shown x;
    x.connect();
    auto* field = x.find<QLineEdit>("bankName");
    x.view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(x.view.get()));
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(field, "Dr");
    x.f.driver->send(ControllerEvent::BankChanged{3});
    QApplication::processEvents();
    EXPECT_EQ(*x.selection.bank(), 3);
    QTest::keyClicks(field, "ums");
    EXPECT_EQ(field->text(), "Drums");
    x.view->setFocus();
    QApplication::processEvents();

    EXPECT_EQ(x.engine.config().bankNames, (std::vector<std::string>{"Drums", "", "", ""}));
    EXPECT_EQ(x.engine.undoActionName(), "Bank Name");
    EXPECT_EQ(field->text(), "") << "the field now names bank 4";
    EXPECT_EQ(field->placeholderText(), "Bank 4");
    EXPECT_EQ(x.find<QWidget>("bank1")->toolTip(), "Drums");

    // Without a name entry for the bank, typing changes nothing and the field stays empty.
    x.engine.modifyConfig([](AppConfig& config) { config.bankNames.resize(2); });
    QApplication::processEvents();
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(field, "Keys");
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(x.engine.config().bankNames, (std::vector<std::string>{"Drums", ""}));
}

TEST(DashboardView, HeaderMenusAreFilledEachTimeTheyOpen) {
    Shown x;
    auto* more = x.find<QMenu>("moreMenu");
    ASSERT_NE(more, nullptr);
    for (int i = 0; i < 2; ++i) {
        more->popup(x.view->mapToGlobal(QPoint(0, 0)));
        ASSERT_EQ(more->actions().size(), 1);
        EXPECT_EQ(more->actions()[0]->text(), "Undo");
        more->close();
    }
    EXPECT_EQ(x.opened, (std::vector<std::string>{"More", "More"}));

    // Without a populator a menu still opens, with one disabled entry.
    auto* scenes = x.find<QMenu>("scenesMenu");
    scenes->popup(x.view->mapToGlobal(QPoint(0, 0)));
    ASSERT_EQ(scenes->actions().size(), 1);
    EXPECT_FALSE(scenes->actions()[0]->isEnabled());
    scenes->close();
}

TEST(DashboardView, TheAutoMapPopoverOpensOnRequestAndItsDismissalClosesTheRequest) {
    Shown x;
    x.panel.setAutoMap(AutoMapKind::hue);
    QApplication::processEvents();
    auto* popover = x.find<QFrame>("autoMapPopover");
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->isVisible());
    popover->close();
    EXPECT_EQ(*x.panel.autoMap(), std::nullopt);

    x.panel.setAutoMap(AutoMapKind::obs);
    QApplication::processEvents();
    EXPECT_TRUE(popover->isVisible());
    x.panel.setAutoMap(std::nullopt);
    QApplication::processEvents();
    EXPECT_FALSE(popover->isVisible());
}

TEST(DashboardView, WithSeveralControllersThePanelsTitleIsTheDeviceMenu) {
    test::DeviceManagerFixture d;
    DeviceManager& manager = d.make();
    ControlEngine& twister = d.engine("Twister");
    PanelState panel(d.defaults, std::nullopt);
    KnobSelection selection(d.defaults, std::nullopt);
    FaceZoom zoom(d.defaults);
    KnobClipboard clipboard;
    LabelSources labels;
    DashboardView::Setup setup{twister, panel, selection, d.defaults, zoom, clipboard, labels};
    setup.devices = &manager;
    int filled = 0;
    setup.populateDeviceMenu = [&](QMenu& menu) {
        ++filled;
        menu.addAction("Twister controller");
    };
    DashboardView view(std::move(setup));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();

    ASSERT_GT(manager.available().size(), 1u);
    auto* device = view.findChild<QToolButton*>("device");
    EXPECT_TRUE(device->isVisibleTo(&view));
    EXPECT_FALSE(view.findChild<QLabel*>("title")->isVisibleTo(&view));
    EXPECT_EQ(device->toolTip(),
              "Which controller this panel shows, and which have their own window");
    EXPECT_EQ(view.findChild<QLabel*>("connectionText")->text(), "Not found");
    auto* menu = view.findChild<QMenu*>("deviceMenu");
    menu->popup(view.mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(filled, 1);
    menu->close();

    // Only the connected Twister is offered now: the panel is titled with the app's name.
    d.connect("Twister");
    QApplication::processEvents();
    ASSERT_EQ(manager.available().size(), 1u);
    EXPECT_FALSE(device->isVisibleTo(&view));
    EXPECT_EQ(view.findChild<QLabel*>("title")->text(), "Veldrin");
    EXPECT_EQ(view.findChild<QLabel*>("connectionText")->text(), "Twister connected");
}

TEST(DashboardView, TheMenuBarPanelSwitchesToAnotherController) {
    Shown x;
    test::EngineFixture other;
    ControlEngine& face = other.make(true, faceLayout());
    x.selection.setKnob(7);
    x.view->setEngine(face);
    QApplication::processEvents();

    EXPECT_EQ(x.text("connectionText"), "FaceBox not found");
    EXPECT_FALSE(x.isShown("bank3")) << "two banks";
    EXPECT_EQ(*x.selection.knob(), 0) << "knob 8 is beyond this controller's two";
    EXPECT_EQ(x.shortcuts().size(), 6u) << "the face brings its zoom keys";
    EXPECT_EQ(x.hover->cardFrames().size(), 2u);

    // The earlier engine is no longer followed.
    x.f.driver->send(ControllerEvent::Touched{37});
    EXPECT_EQ(*x.selection.bank(), 0);
    x.view->setEngine(x.engine);
    EXPECT_EQ(x.shortcuts().size(), 2u);
}

TEST(DashboardView, InItsWindowTheDashboardSetsTheSizeAndTakesCardClicks) {
    Shown x(std::nullopt, true, {}, false);
    DashboardWindow::Setup setup;
    setup.role = DashboardWindow::Role::device;
    setup.shortName = "Twister";
    setup.defaults = &x.f.defaults;
    setup.panelState = &x.panel;
    setup.selection = &x.selection;
    setup.faceZoom = &x.zoom;
    setup.dashboard = x.view.release();  // the panel owns it from here on
    setup.inspector = new QWidget;
    setup.isShifted = [] { return false; };
    setup.stopKeyRecording = [] {};
    setup.reduceMotion = [] { return true; };
    DashboardWindow window(std::move(setup));
    window.show();
    ASSERT_TRUE(test::spinUntil([&] { return !window.isAnimating(); }, 2000));

    auto* view = window.panel()->findChild<DashboardView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(x.panel.contentSize->width, view->sizeHint().width());
    EXPECT_EQ(window.panel()->size(), view->sizeHint());

    // A click on a card reaches the grid through the window's click monitor.
    auto* grid = view->findChild<KnobGridWidget*>("knobGrid");
    const QPoint card = grid->cardRect(6)->center().toPoint();
    QTest::mouseClick(grid, Qt::LeftButton, {}, card);
    EXPECT_EQ(*x.selection.knob(), 6);
}

TEST(DashboardView, SnapshotsOfBothControllersInLightAndDark) {
    AppConfig named;
    named.bankNames = {"Mix", "", "", ""};
    named.shiftButton = ShiftButton{};
    for (const bool dark : {false, true}) {
        const QPalette palette =
            dark ? AppearanceApplier::darkPalette() : AppearanceApplier::lightPalette();
        const QString look = dark ? "dark" : "light";
        {
            Shown twister(std::nullopt, false, named);
            twister.connect();
            snapshot(*twister.view, palette, "dashboard-twister-" + look);
        }
        {
            Shown face(faceLayout(), true);
            snapshot(*face.view, palette, "dashboard-face-" + look);
        }
    }
}

}  // namespace
}  // namespace veldrin
