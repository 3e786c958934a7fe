#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Support/CapturingLogSink.h"
#include "Support/DeviceManagerFixture.h"
#include "Support/FakeHttpClient.h"
#include "Support/FakeKeySender.h"
#include "Support/FakeLoginService.h"
#include "Support/FakeMidiSystem.h"
#include "Support/FakeServiceBrowser.h"
#include "Support/FakeSocketFactory.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/RecordingDriver.h"
#include "Veldrin/UI/Dashboard/DashboardPanel.h"
#include "Veldrin/UI/Dashboard/DashboardWindow.h"
#include "Veldrin/UI/Inspector/InspectorHeaderView.h"
#include "Veldrin/UI/Inspector/KnobInspectorView.h"
#include "Veldrin/UI/Models/Common/AutomaticLabel.h"
#include "Veldrin/UI/Models/Common/LabelSources.h"
#include "Veldrin/UI/Models/Inspector/KeyRecorder.h"
#include "Veldrin/UI/Models/Shell/KindLabels.h"
#include "Veldrin/UI/Models/Shell/MenuBarIcon.h"
#include "Veldrin/UI/Models/Shell/NewControllerOffer.h"
#include "Veldrin/UI/Models/Shell/WelcomeModel.h"
#include "Veldrin/UI/Settings/SettingsWindowController.h"
#include "Veldrin/UI/Shell/EditActions.h"
#include "Veldrin/UI/Shell/StatusItemController.h"
#include "Veldrin/UI/ShownTexts.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Targets/Hue/HueBridgeClient.h"
#include "VeldrinCore/Targets/Live/AbletonLive.h"
#include "VeldrinCore/Targets/Mackie/MackieControl.h"

namespace veldrin {
namespace {

using test::CapturingLogSink;
using test::FakeHttpClient;
using test::FakeMidiSystem;
using test::FakeServiceBrowser;
using test::FakeSocketFactory;
using test::RecordingDriver;

// The tray item as the wiring sees it: counts the icon's drawings and the menu's pop-ups.
class FakeTray : public TrayItem {
  public:
    struct Record {
        std::vector<bool> drawnConnected;
        std::vector<std::optional<std::string>> titles;
        int popUps = 0;
    };
    explicit FakeTray(std::shared_ptr<Record> record) : record_(std::move(record)) {}

    void setIcon(const MenuBarIcon::Drawing& drawing) override {
        record_->drawnConnected.push_back(drawing.description.find("no controller") ==
                                          std::string::npos);
    }
    void setTitle(const std::optional<std::string>& title) override {
        record_->titles.push_back(title);
    }
    void setContextMenu(QMenu*) override {}
    void popUp(QMenu&) override { ++record_->popUps; }
    std::optional<QRect> geometry() const override { return QRect(800, 0, 24, 24); }

  private:
    std::shared_ptr<Record> record_;
};

const Logger kLogger{"Veldrin", "test"};

// The controllers of the device-manager fixture with the wiring over a fake tray; the
// neighbours each test needs are added before `make()`.
struct Shell {
    test::DeviceManagerFixture devices;
    std::shared_ptr<FakeTray::Record> tray = std::make_shared<FakeTray::Record>();
    ShellServices services{devices.defaults, devices.scheduler, kLogger};
    std::vector<std::string> notices;
    int quits = 0;
    std::function<void()> appQuit;  // the controller's own, before `make` counts quits instead
    std::unique_ptr<StatusItemController> controller;

    explicit Shell(bool withDevices = true) {
        if (withDevices) services.devices = &devices.make();
    }

    StatusItemController& make(bool withTray = true) {
        controller = std::make_unique<StatusItemController>(
            services, withTray ? std::make_unique<FakeTray>(tray) : nullptr);
        controller->showNotice = [this](const std::string& sentence) {
            notices.push_back(sentence);
        };
        appQuit = controller->quit;
        controller->quit = [this] { ++quits; };
        return *controller;
    }
    // Without a tray, the panel opens at start with its inspector, once its slide has ended.
    StatusItemController& makeWithInspector() {
        devices.defaults.setBool("dashboard.showInspector", true);
        StatusItemController& made = make(false);
        devices.scheduler.advance(0.3);
        return made;
    }

    void click(bool right = false, bool control = false) {
        controller->trayClicked({right, control});
        QApplication::processEvents();
    }
    bool panelShown() const { return controller->menuBarWindow()->isShown(); }
    bool windowShown(const std::string& key) const {
        const DashboardWindow* window = controller->deviceWindow(key);
        return window && window->isShown();
    }
    RecordingDriver& driver(const std::string& shortName) {
        return static_cast<RecordingDriver&>(devices.engine(shortName).driver());
    }
    // How often each engine's labels were recomputed since the last call.
    std::vector<long> labelRefreshes() {
        std::vector<long> counts;
        for (ControlEngine* engine : *devices.manager->engines()) {
            auto& recording = static_cast<RecordingDriver&>(engine->driver());
            counts.push_back(std::count(recording.calls().begin(), recording.calls().end(),
                                        std::string("controlsChanged")));
            recording.clearCalls();
        }
        return counts;
    }
};

std::vector<std::string> titles(const QMenu& menu) {
    std::vector<std::string> result;
    for (const QAction* action : menu.actions()) {
        std::string title = action->isSeparator() ? "---" : action->text().toStdString();
        if (action->isChecked()) title += " [x]";
        if (!action->shortcut().isEmpty()) {
            title += " (" + action->shortcut().toString().toStdString() + ")";
        }
        if (!action->isEnabled()) title += " [disabled]";
        result.push_back(title);
    }
    return result;
}

// Pictures for a person to look at; written under the build folder, never compared.
void snapshot(const QImage& image, const QString& name) {
    QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
    image.save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/") + name + ".png");
}

TEST(StatusItemController, ClicksOpenAndCloseThePanelAndRightOrControlClicksShowTheMenu) {
    Shell shell;
    shell.make();

    shell.click(true);
    shell.click(false, true);
    EXPECT_EQ(shell.tray->popUps, 2) << "a right click and a Ctrl-click show the app menu";
    EXPECT_FALSE(shell.panelShown()) << "the menu leaves the panel alone";

    shell.click();
    EXPECT_TRUE(shell.panelShown()) << "a left click opens the panel";
    shell.click();
    EXPECT_FALSE(shell.panelShown()) << "a left click on a shown panel closes it";
    EXPECT_EQ(shell.tray->popUps, 2);
}

TEST(StatusItemController, ClosingThePanelOrAControllersWindowEndsAKeyRecording) {
    Shell shell;
    shell.devices.defaults.setBool("dashboard.pinned", true);
    StatusItemController& controller = shell.make();
    KeyRecorder& recorder = controller.keyRecorder();
    shell.click();
    ASSERT_TRUE(shell.panelShown());
    recorder.start("3.push", [](const std::optional<KeyCombo>&) {});
    shell.click();
    EXPECT_EQ(*recorder.recordingID(), std::nullopt) << "the tray item closed the panel";

    ControlEngine& engine = *shell.devices.manager->panelDevices().front();
    controller.toggleWindow(engine);
    QApplication::processEvents();
    ASSERT_TRUE(shell.windowShown(engine.layout().shortName));
    recorder.start("3.push", [](const std::optional<KeyCombo>&) {});
    controller.toggleWindow(engine);
    EXPECT_EQ(*recorder.recordingID(), std::nullopt) << "the controller's window closed";
}

TEST(StatusItemController, WindowingThePanelsLastControllerClosesThePanelAndClicksRaiseTheWindows) {
    Shell shell;
    // Pinned, so the panel does not close by itself when a window takes the focus.
    shell.devices.defaults.setBool("dashboard.pinned", true);
    StatusItemController& controller = shell.make();
    shell.click();
    ASSERT_TRUE(shell.panelShown());

    std::vector<std::string> windowed;
    while (!shell.devices.manager->panelDevices().empty()) {
        ControlEngine& engine = *shell.devices.manager->panelDevices().front();
        windowed.push_back(engine.layout().shortName);
        controller.toggleWindow(engine);
        QApplication::processEvents();
        if (!shell.devices.manager->panelDevices().empty()) {
            EXPECT_TRUE(shell.panelShown()) << "the panel stays while it lists a controller";
        }
    }
    ASSERT_FALSE(windowed.empty());
    EXPECT_FALSE(shell.panelShown()) << "windowing the last one closes the panel";

    // Every controller has its own window: a click brings those windows up, not the panel.
    shell.click();
    EXPECT_FALSE(shell.panelShown());
    for (const auto& key : windowed) EXPECT_TRUE(shell.windowShown(key)) << key;
    EXPECT_EQ(shell.devices.defaults.boolValue("window." + windowed.front() + ".open"), true);
}

TEST(StatusItemController, TheAppMenuListsTheControllersAndTheAppsEntries) {
    Shell shell;
    StatusItemController& controller = shell.make();
    shell.devices.connect("Twister");
    controller.toggleWindow(shell.devices.engine("KK"));
    QApplication::processEvents();

    QMenu menu;
    controller.fillAppMenu(menu);
    const std::vector<std::string> expected{
        "Show Veldrin",           "---",           "Twister Window",
        "KK Window [x]",          "Not Connected", "---",
        "Settings… (Ctrl+,)",     "Welcome Guide", "About Veldrin",
        "Save Diagnostic Report", "---",           "Quit Veldrin (Ctrl+Q)"};
    EXPECT_EQ(titles(menu), expected);
    const QMenu* notConnected = menu.actions().at(4)->menu();
    ASSERT_NE(notConnected, nullptr);
    EXPECT_EQ(titles(*notConnected), std::vector<std::string>{"Web Window"})
        << "the companion plug-in is never listed as not connected";

    // Choosing entries: a frontmost window closes; the settings window opens; Quit quits.
    menu.actions().at(3)->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(shell.windowShown("KK"));
    menu.actions().at(6)->trigger();
    ASSERT_NE(controller.settingsWindow().window(), nullptr);
    EXPECT_TRUE(controller.settingsWindow().window()->isVisible());
    EXPECT_EQ(*controller.settingsWindow().model().page(), SettingsPage::general());
    EXPECT_TRUE(shell.notices.empty());
    controller.settingsWindow().window()->close();
    menu.actions().back()->trigger();
    EXPECT_EQ(shell.quits, 1);

    QMenu shown;
    controller.fillAppMenu(shown);
    shown.adjustSize();
    snapshot(shown.grab().toImage(), QStringLiteral("app-menu"));
}

// Triggers the entry titled `title` of the panel's menu `name` ("moreMenu", "deviceMenu",
// "scenesMenu") as it is filled on opening.
void choose(const StatusItemController& controller, const char* name, const std::string& title) {
    auto* menu = controller.menuBarWindow()->panel()->findChild<QMenu*>(name);
    ASSERT_NE(menu, nullptr) << name;
    menu->aboutToShow();
    for (QAction* action : menu->actions()) {
        if (action->text().toStdString() == title) {
            action->trigger();
            return;
        }
    }
    ADD_FAILURE() << "no " << title << " in " << name;
}

TEST(StatusItemController, TheSettingsWindowOpensOnThePageEachPlaceAsksFor) {
    Shell shell;
    test::FakeLoginService login;  // the panel's menus need the login item
    test::FakeMidiSystem& midi = shell.devices.system;
    shell.services.loginService = &login;
    shell.services.midi = &shell.devices.midi;
    StatusItemController& controller = shell.make();
    SettingsWindowController& settings = controller.settingsWindow();
    const auto page = [&] { return *settings.model().page(); };
    shell.click();
    ASSERT_TRUE(shell.panelShown());

    choose(controller, "scenesMenu", "Manage Scenes…");
    EXPECT_EQ(page(), SettingsPage::scenes());
    EXPECT_TRUE(settings.window()->isVisible());
    choose(controller, "deviceMenu", "Save as a Setup…");
    EXPECT_EQ(page(), SettingsPage::controller("Twister"));
    settings.window()->close();
    choose(controller, "moreMenu", "Settings…");
    EXPECT_TRUE(settings.window()->isVisible());
    EXPECT_EQ(page(), SettingsPage::controller("Twister")) << "on the page it showed last";

    // A device no controller claims is offered in the panel's banner and the app menu; each
    // opens the Add Controller page with the device's port requested.
    const auto plugIn = [&](const std::string& name, std::int32_t id) {
        midi.addDevice(name, id);
        shell.devices.midi.rescanEndpoints();
        shell.devices.scheduler.runDue();
        QApplication::processEvents();
    };
    NewControllerOffer& offer = *controller.newControllerOffer();
    plugIn("Launchpad", 77);
    ASSERT_EQ(offer.devices()->size(), 1u);
    auto* addIt = controller.menuBarWindow()->panel()->findChild<QPushButton*>("addIt");
    ASSERT_NE(addIt, nullptr);
    settings.show(SettingsPage::general());
    addIt->click();
    EXPECT_EQ(page(), SettingsPage::addController());
    EXPECT_EQ(*offer.requestedPort, "Launchpad");

    plugIn("Keystep", 78);
    QMenu menu;
    controller.fillAppMenu(menu);
    ASSERT_EQ(titles(menu).at(2), "Add Keystep…");
    settings.show(SettingsPage::general());
    menu.actions().at(2)->trigger();
    EXPECT_EQ(page(), SettingsPage::addController());
    EXPECT_EQ(*offer.requestedPort, "Keystep");
    EXPECT_TRUE(offer.devices()->empty()) << "accepted devices are not offered again";
    EXPECT_TRUE(offer.devices()->empty()) << "accepted: not offered again";
}

TEST(StatusItemController, EveryEngineRecomputesItsLabelsOncePerChangeOfLogicsOrLivesNames) {
    Shell shell;
    FakeMidiSystem mackieMidi;
    MackieControl mackie({mackieMidi, shell.devices.scheduler, shell.devices.defaults});
    FakeSocketFactory sockets{shell.devices.scheduler};
    AbletonLive live({sockets, shell.devices.scheduler, shell.devices.scheduler});
    auto strips = *mackie.surface(1).strips;
    strips[0].name = "Launch";
    mackie.surface(1).strips = strips;  // the names present when the wiring starts
    shell.services.mackie = &mackie;
    shell.services.live = &live;
    shell.make();
    shell.devices.scheduler.runDue();
    shell.labelRefreshes();

    const std::vector<long> once(4, 1);
    const std::vector<long> none(4, 0);
    strips[0].name = "Vox";
    mackie.surface(1).strips = strips;
    EXPECT_EQ(shell.labelRefreshes(), none) << "the refresh waits for a later turn";
    shell.devices.scheduler.runDue();
    EXPECT_EQ(shell.labelRefreshes(), once) << "a strip name changed";

    strips[0].valueText = "-6 dB";
    mackie.surface(1).strips = strips;
    shell.devices.scheduler.runDue();
    EXPECT_EQ(shell.labelRefreshes(), none) << "the strips changed, their names did not";

    AbletonLive::Track track;
    track.name = "Drums";
    live.tracks = std::vector<AbletonLive::Track>{track};
    shell.devices.scheduler.runDue();
    EXPECT_EQ(shell.labelRefreshes(), once) << "a Live track name changed";
}

TEST(StatusItemController, LabelsComeFromTheTargetsAndFromTheKindsOnceTheWiringIsGone) {
    Shell shell;
    shell.make();
    shell.devices.assign("KK", 3, TargetKind::obs);
    ControlEngine& kk = shell.devices.engine("KK");
    const EncoderMapping mapping = kk.config().mapping(3);
    ASSERT_TRUE(kk.controlLabel());
    const LabelSources none;
    EXPECT_EQ(kk.controlLabel()(mapping), automaticLabel(mapping, none, &kk));

    shell.controller.reset();
    EXPECT_EQ(kk.controlLabel()(mapping), std::string(fallbackKindLabel(TargetKind::obs)));
}

TEST(StatusItemController, TheIconIsRedrawnWhenAnyConnectedChangesAndWhenTheStyleChanges) {
    Shell shell;
    shell.make();
    shell.devices.scheduler.runDue();
    EXPECT_EQ(shell.tray->drawnConnected, std::vector<bool>{false}) << "the first icon";

    shell.devices.connect("Twister");
    shell.devices.connect("KK");  // still "any connected": no new drawing
    EXPECT_EQ(shell.tray->drawnConnected, (std::vector<bool>{false, true}));

    shell.devices.defaults.setString(MenuBarIcon::kStyleKey, "star");
    EXPECT_EQ(shell.tray->drawnConnected, (std::vector<bool>{false, true, true}));
    shell.devices.defaults.setString("dashboard.bank", "2");
    EXPECT_EQ(shell.tray->drawnConnected.size(), 3u) << "other settings draw nothing";
}

TEST(StatusItemController, AnAddedEngineGetsLabelsFollowersAndTheDisplayWatch) {
    Shell shell;
    shell.devices.system.addDevice("Midi Fighter Twister", 1001);
    std::vector<std::string> huds;
    std::vector<std::string> overlays;
    std::vector<std::string> watched;
    shell.services.makeKnobHUD = [&](ControlEngine& engine, ShellServices::TitleSink) {
        huds.push_back(engine.layout().shortName);
        return std::make_shared<int>(0);
    };
    shell.services.makeWheelOverlay = [&](ControlEngine& engine) {
        overlays.push_back(engine.layout().shortName);
        return std::make_shared<int>(0);
    };
    shell.services.watchDAWDisplay = [&](ControlEngine& engine) {
        watched.push_back(engine.layout().shortName);
    };
    shell.make();
    shell.devices.scheduler.runDue();
    const std::size_t drawings = shell.tray->drawnConnected.size();

    shell.devices.system.addDevice("Midi Fighter Twister", 1002);
    shell.devices.system.notify();
    shell.devices.scheduler.runDue();

    const std::vector<std::string> launch{"Twister", "KK", "Plugin", "Web"};
    std::vector<std::string> all = launch;
    all.push_back("Twister 2");
    EXPECT_EQ(huds, all);
    EXPECT_EQ(overlays, all);
    EXPECT_EQ(watched, std::vector<std::string>{"Twister 2"});
    EXPECT_TRUE(shell.devices.engine("Twister 2").controlLabel()) << "labels";
    EXPECT_GT(shell.tray->drawnConnected.size(), drawings) << "its connection draws the icon";
}

// The knob HUD's tray style reaches the tray item's tooltip; without a tray, the panel
// window's title.
TEST(StatusItemController, TheKnobHUDsTitleGoesToTheTrayOrElseThePanelsTitle) {
    for (const bool withTray : {true, false}) {
        Shell shell;
        std::vector<ShellServices::TitleSink> sinks;
        shell.services.makeKnobHUD = [&](ControlEngine&, ShellServices::TitleSink sink) {
            sinks.push_back(std::move(sink));
            return std::make_shared<int>(0);
        };
        shell.make(withTray);
        ASSERT_FALSE(sinks.empty());
        sinks.front()(std::string("Speakers: 40%"));
        if (withTray) {
            EXPECT_EQ(shell.tray->titles.back(), "Speakers: 40%");
        } else {
            EXPECT_EQ(shell.controller->menuBarWindow()->panel()->windowTitle(), "Speakers: 40%");
        }
        sinks.front()(std::nullopt);
        if (withTray) {
            EXPECT_EQ(shell.tray->titles.back(), std::nullopt);
        } else {
            EXPECT_EQ(shell.controller->menuBarWindow()->panel()->windowTitle(), "");
        }
    }
}

// Two controllers turned one after the other: the first one's time running out leaves the
// second one's line.
TEST(StatusItemController, TheTrayShowsTheLastKnobHUDsLineUntilThatOneEnds) {
    Shell shell;
    std::vector<ShellServices::TitleSink> sinks;
    shell.services.makeKnobHUD = [&](ControlEngine&, ShellServices::TitleSink sink) {
        sinks.push_back(std::move(sink));
        return std::make_shared<int>(0);
    };
    shell.make();
    ASSERT_GE(sinks.size(), 2u);
    sinks[0](std::string("Speakers: 40%"));
    sinks[1](std::string("Keys: On"));
    sinks[0](std::nullopt);
    sinks[1](std::nullopt);
    EXPECT_EQ(shell.tray->titles,
              (std::vector<std::optional<std::string>>{"Speakers: 40%", "Keys: On", std::nullopt}));
}

TEST(StatusItemController, TheAppearancePageAppliesAChosenLookAtOnce) {
    Shell shell;
    int applied = 0;
    shell.services.applyAppearance = [&] { ++applied; };
    StatusItemController& controller = shell.make();
    controller.openSettings(SettingsPage::appearance());
    QApplication::processEvents();
    auto* dark = controller.settingsWindow().window()->findChild<QAbstractButton*>("dark");
    ASSERT_NE(dark, nullptr);
    dark->click();
    EXPECT_EQ(shell.devices.defaults.stringValue("appearance"), "dark");
    EXPECT_EQ(applied, 1);
    controller.settingsWindow().window()->close();
}

TEST(StatusItemController, HuePairingGoesIntoTheMainEngineAndALearnedFingerprintOnlyWhenNone) {
    // Made before the shell, so the controller lets go of the client before the client goes.
    test::ManualScheduler hueTime;
    test::InMemoryStore hueDefaults;
    FakeHttpClient http{hueTime};
    FakeServiceBrowser browser;
    HueBridgeClient hue({http, browser, hueTime, hueDefaults, "Desk"});
    Shell shell;
    shell.services.hue = &hue;
    shell.make();

    hue.onPaired(HueBridgeInfo{"001788", "Hue Bridge", "10.0.0.2"}, "key", std::nullopt);
    const NetworkSettings& paired = shell.devices.manager->main().config().network;
    EXPECT_EQ(paired.hueBridgeHost, "10.0.0.2");
    EXPECT_EQ(paired.hueAppKey, "key");
    EXPECT_EQ(paired.hueBridgeID, "001788");
    EXPECT_EQ(paired.hueBridgeName, "Hue Bridge");
    EXPECT_EQ(paired.hueCertFingerprint, "");
    shell.devices.scheduler.runDue();
    EXPECT_EQ(shell.devices.engine("KK").config().network.hueBridgeHost, "10.0.0.2")
        << "shared with every engine";

    hue.onLearnedFingerprint("AA:BB");
    hue.onLearnedFingerprint("CC:DD");
    EXPECT_EQ(shell.devices.manager->main().config().network.hueCertFingerprint, "AA:BB");
}

TEST(StatusItemController, ConnectionSettingsGoToTheClientsAtLaunchAndOnTheirChangesOnly) {
    Shell shell;
    std::vector<std::string> hosts;
    shell.services.applyConnectionSettings = [&](const NetworkSettings& network) {
        hosts.push_back(network.obsHost);
    };
    shell.make();
    EXPECT_EQ(hosts, std::vector<std::string>{""}) << "at launch";
    shell.devices.manager->main().modifyConfig(
        [](AppConfig& config) { config.network.obsHost = "studio.local"; });
    shell.devices.assign("Twister", 3, TargetKind::obs);
    EXPECT_EQ(hosts, (std::vector<std::string>{"", "studio.local"}));
}

TEST(StatusItemController, ThePinnedPanelAndTheWindowsOpenAtTheLastQuitReopenAfterAMoment) {
    Shell shell;
    shell.devices.defaults.setBool("dashboard.pinned", true);
    shell.devices.defaults.setBool("window.Web.open", true);
    shell.devices.defaults.setBool("window.KK.open", true);
    shell.make();
    shell.devices.scheduler.advance(0.29);
    QApplication::processEvents();
    EXPECT_FALSE(shell.panelShown());
    EXPECT_EQ(shell.controller->deviceWindow("KK"), nullptr);

    shell.devices.scheduler.advance(0.01);
    QApplication::processEvents();
    EXPECT_TRUE(shell.panelShown());
    EXPECT_TRUE(shell.windowShown("KK"));
    EXPECT_TRUE(shell.windowShown("Web"));
    EXPECT_EQ(shell.controller->deviceWindow("Twister"), nullptr);

    // What the panel looks like when it opens at start.
    snapshot(shell.controller->menuBarWindow()->panel()->grab().toImage(),
             QStringLiteral("panel-at-start"));
}

TEST(StatusItemController, AWebPagesRequestOpensTheControllersWindowOnlyForALayerID) {
    Shell shell;
    std::function<void(ControlEngine&, std::int64_t)> editOnMac;
    shell.services.setEditOnMac = [&](std::function<void(ControlEngine&, std::int64_t)> edit) {
        editOnMac = std::move(edit);
    };
    shell.make();
    ASSERT_TRUE(editOnMac);
    ControlEngine& kk = shell.devices.engine("KK");

    for (const std::int64_t slot : {std::int64_t{-1}, std::int64_t{512}, std::int64_t{1} << 40}) {
        editOnMac(kk, slot);
        EXPECT_EQ(shell.controller->deviceWindow("KK"), nullptr) << "slot " << slot;
    }
    editOnMac(kk, 261);
    QApplication::processEvents();
    EXPECT_TRUE(shell.windowShown("KK"));
    shell.controller.reset();
    EXPECT_FALSE(editOnMac) << "the web server lets go of the wiring with it";
}

TEST(StatusItemController, EachWindowsInspectorEditsItsOwnControllersSelectedControl) {
    Shell shell;
    std::function<void(ControlEngine&, std::int64_t)> editOnMac;
    shell.services.setEditOnMac = [&](std::function<void(ControlEngine&, std::int64_t)> edit) {
        editOnMac = std::move(edit);
    };
    shell.make();
    ControlEngine& kk = shell.devices.engine("KK");
    editOnMac(kk, 5);
    QApplication::processEvents();
    const DashboardWindow* window = shell.controller->deviceWindow("KK");
    ASSERT_NE(window, nullptr);
    auto* inspector = window->inspectorPanel()->findChild<KnobInspectorView*>();
    ASSERT_NE(inspector, nullptr);
    inspector->refresh();
    EXPECT_EQ(inspector->layerID(), 5);
    EXPECT_EQ(inspector->header()->subtitle()->text().toStdString(),
              kk.config().bankName(0) + " · " + kk.layout().controlName(5));

    // The menu-bar panel's inspector edits the current controller's control.
    auto* panelInspector =
        shell.controller->menuBarWindow()->inspectorPanel()->findChild<KnobInspectorView*>();
    ASSERT_NE(panelInspector, nullptr);
    EXPECT_NE(panelInspector, inspector);
    shell.controller.reset();  // before `editOnMac`, which it clears
}

TEST(StatusItemController, WithoutAnyIntegrationItStartsReportsWhatIsMissingAndQuits) {
    CapturingLogSink log;
    Shell shell(false);
    StatusItemController& controller = shell.make();
    shell.devices.scheduler.advance(1);

    const auto messages = log.messages("test");
    for (const char* missing :
         {"The controllers", "The Hue client", "Offering new controllers", "The knob HUD"}) {
        EXPECT_EQ(std::count(messages.begin(), messages.end(),
                             std::string(missing) + " isn't available in this version of Veldrin."),
                  1)
            << missing;
    }
    EXPECT_EQ(controller.focusedEngine(), nullptr);
    EXPECT_EQ(controller.menuBarWindow(), nullptr);
    shell.click();
    controller.showWelcome();
    EXPECT_EQ(shell.notices, (std::vector<std::string>{
                                 "The dashboard isn't available in this version of Veldrin.",
                                 "The welcome guide isn't available in this version of Veldrin."}));

    QMenu menu;
    controller.fillAppMenu(menu);
    EXPECT_EQ(titles(menu).front(), "Show Veldrin");
    menu.actions().back()->trigger();
    EXPECT_EQ(shell.quits, 1);
}

TEST(StatusItemController, WithoutATrayThePanelIsAPinnedWindowWithTheAppsMenuBar) {
    Shell shell;
    StatusItemController& controller = shell.make(false);
    EditActions edit([&] { return controller.focusedEngine(); });
    controller.setMenuBarMenus({edit.editMenu(), edit.windowMenu()});
    shell.devices.scheduler.advance(0.3);
    QApplication::processEvents();

    EXPECT_TRUE(shell.panelShown()) << "opened at launch";
    ASSERT_NE(controller.menuBar(), nullptr);
    std::vector<std::string> menus;
    for (const QAction* action : controller.menuBar()->actions()) {
        menus.push_back(action->text().toStdString());
    }
    EXPECT_EQ(menus, (std::vector<std::string>{"Veldrin", "Edit", "Window"}));

    // The whole dashboard shows under the bar: the knob grid at its full size (its fourth row
    // of cards whole) and the padding below it.
    DashboardPanel* panel = controller.menuBarWindow()->panel();
    const QWidget* view = panel->findChild<QWidget*>("dashboard");
    const QWidget* grid = panel->findChild<QWidget*>("knobGrid");
    ASSERT_TRUE(view && grid);
    EXPECT_EQ(view->mapTo(panel, QPoint(0, 0)).y(), controller.menuBar()->height());
    EXPECT_EQ(view->height(), view->sizeHint().height());
    EXPECT_EQ(grid->height(), grid->sizeHint().height()) << "the grid is cut off";
    EXPECT_EQ(view->mapTo(panel, QPoint(0, view->height())).y(), panel->height());
    snapshot(panel->grab().toImage(), QStringLiteral("panel-without-tray"));
}

// A change's title names a bank as the user wrote it, "&" included, not as a keyboard mark.
TEST(EditActions, TheUndoTitleShowsABanksNameAsWritten) {
    test::DeviceManagerFixture devices;
    DeviceManager& manager = devices.make();
    ControlEngine& engine = manager.current();
    EditActions edit([&] { return &engine; });
    engine.modifyConfig([](AppConfig& config) { config.bankNames[0] = "Mix & Master"; });
    devices.assign(engine.layout().shortName, 3, TargetKind::obs);
    edit.refresh();
    EXPECT_EQ(edit.undoAction()->text().toStdString(), "Undo Change to Mix && Master · Knob 4");
    EXPECT_EQ(edit.undoAction()->iconText().toStdString(), "Undo Change to Mix & Master · Knob 4");
}

QWidget* welcomeWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowTitle() == WelcomeModel::kTitle && window->isVisible()) return window;
    }
    return nullptr;
}

// Step 2 says where the knobs are: in the tray, or without one in the panel's own window.
TEST(StatusItemController, TheWelcomeSaysWhereThePanelIsWithAndWithoutATray) {
    for (const bool withTray : {true, false}) {
        Shell shell;
        test::FakeKeySender keys;
        shell.services.keys = &keys;
        StatusItemController& controller = shell.make(withTray);
        controller.showWelcome();
        QApplication::processEvents();
        QWidget* window = welcomeWindow();
        ASSERT_NE(window, nullptr) << withTray;
        const QStringList texts = test::shownTexts(window);
        EXPECT_EQ(texts.contains(WelcomeModel::kStepTwoText), withTray);
        EXPECT_EQ(texts.contains(WelcomeModel::kStepTwoTextWithoutTray), !withTray);
        EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [&](const QString& text) {
            return !withTray && text.contains("tray. Click its icon");
        })) << "no tray icon to click";
        EXPECT_TRUE(window->geometry().intersects(window->screen()->availableGeometry()));
        snapshot(window->grab().toImage(), withTray ? QStringLiteral("welcome-with-tray")
                                                    : QStringLiteral("welcome-without-tray"));
    }
}

// Ctrl+Q quits from every window of the app, through the app's one quit path, once a press.
TEST(StatusItemController, CtrlQQuitsFromEveryWindow) {
    Shell shell;
    test::FakeKeySender keys;
    shell.services.keys = &keys;
    StatusItemController& controller = shell.makeWithInspector();
    QApplication::processEvents();
    controller.openSettings(SettingsPage::general());
    controller.toggleWindow(shell.devices.engine("KK"));
    controller.showWelcome();
    QApplication::processEvents();

    DashboardWindow* panel = controller.menuBarWindow();
    ASSERT_TRUE(panel->isShown());
    const std::vector<std::pair<const char*, QWidget*>> windows{
        {"settings", controller.settingsWindow().window()},
        {"inspector", panel->inspectorPanel()},
        {"controller window", controller.deviceWindow("KK")->panel()},
        {"welcome", welcomeWindow()},
        {"panel", panel->panel()},
    };
    int expected = 0;
    for (const auto& [name, window] : windows) {
        ASSERT_NE(window, nullptr) << name;
        ASSERT_TRUE(window->isVisible()) << name;
        QApplication::setActiveWindow(window);
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_EQ(shell.quits, ++expected) << name;
    }
}

// Started with its panel pinned and the inspector open, the inspector slides in beside the
// panel and ends wholly on the screen (it used to end 4 points above its top edge).
TEST(StatusItemController, ThePanelsInspectorOpensWhollyOnTheScreen) {
    Shell shell;
    StatusItemController& controller = shell.makeWithInspector();
    QApplication::processEvents();
    DashboardWindow* window = controller.menuBarWindow();
    ASSERT_TRUE(window->isShown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isAnimating(); }, 5000));
    const QWidget* inspector = window->inspectorPanel();
    ASSERT_TRUE(inspector->isVisible());
    const QRect screen = inspector->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(inspector->geometry()))
        << inspector->geometry().y() << " on " << screen.y();
    EXPECT_EQ(inspector->geometry().top(), window->panel()->geometry().top())
        << "level with the panel";
}

// The windows a person meets first (the panel with its inspector and menus, a controller's
// window, the welcome, settings pages) speak of this computer.
TEST(StatusItemController, NoWindowSpeaksOfAnotherSystem) {
    const test::NewWidgets mine;
    Shell shell;
    test::FakeKeySender keys;
    shell.services.keys = &keys;
    StatusItemController& controller = shell.makeWithInspector();
    controller.toggleWindow(shell.devices.engine("KK"));
    controller.showWelcome();
    QMenu appMenu;
    controller.fillAppMenu(appMenu);
    QStringList found;
    QStringList all;
    for (const ControlPage page : {ControlPage::systemVolume, ControlPage::mediaApps,
                                   ControlPage::appLink, ControlPage::uaConsole, ControlPage::daw,
                                   ControlPage::keyboard, ControlPage::shortcuts}) {
        controller.openSettings(SettingsPage::control(page));
        QApplication::processEvents();
        all << test::shownTexts(mine.now());
    }
    controller.openSettings(SettingsPage::permissions());
    QApplication::processEvents();
    all << test::shownTexts(mine.now());
    found << test::otherSystemTexts(all);
    found.removeDuplicates();
    EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
}

// Undo and Redo: a text field that can undo goes first, then the focused controller.
TEST(EditActions, UndoGoesToATextFieldThatCanUndoThenToTheControllerWithItsTitle) {
    test::DeviceManagerFixture devices;
    DeviceManager& manager = devices.make();
    ControlEngine& engine = manager.current();
    EditActions edit([&] { return &engine; });

    edit.refresh();
    EXPECT_EQ(edit.undoAction()->text().toStdString(), "Undo");
    EXPECT_FALSE(edit.undoAction()->isEnabled());
    EXPECT_EQ(edit.redoAction()->text().toStdString(), "Redo");

    devices.assign(engine.layout().shortName, 3, TargetKind::obs);
    edit.refresh();
    ASSERT_TRUE(engine.undoActionName());
    EXPECT_EQ(edit.undoAction()->text().toStdString(),
              "Undo Change to " + *engine.undoActionName());
    EXPECT_TRUE(edit.undoAction()->isEnabled());

    QLineEdit field;
    field.show();
    QApplication::setActiveWindow(&field);
    field.setFocus();
    field.insert(QStringLiteral("Vox"));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &field);
    edit.refresh();
    EXPECT_EQ(edit.undoAction()->text().toStdString(), "Undo Typing");
    edit.undo();
    EXPECT_EQ(field.text(), QString()) << "the typing is undone first";
    EXPECT_TRUE(engine.canUndo());
    edit.undo();
    EXPECT_FALSE(engine.canUndo()) << "then the controller's change";
    field.clearFocus();
    edit.refresh();
    EXPECT_EQ(edit.redoAction()->text().toStdString(),
              "Redo Change to " + *engine.redoActionName());
    edit.redo();
    EXPECT_TRUE(engine.canUndo());
}

}  // namespace
}  // namespace veldrin
