#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "Conduo/Announcement.h"
#include "Conduo/Message.h"
#include "Support/FakeKeySender.h"
#include "Support/FakeLocalPeers.h"
#include "Support/FakeLoginService.h"
#include "Support/FakeMeterTaps.h"
#include "Support/FakeNotificationBus.h"
#include "Support/FakeWebListener.h"
#include "Support/SettingsSectionsFixture.h"
#include "Veldrin/UI/Models/Settings/SettingsModel.h"
#include "Veldrin/UI/Models/Settings/SidebarModel.h"
#include "Veldrin/UI/Models/Settings/TargetVisibility.h"
#include "Veldrin/UI/Models/Shell/LoginItem.h"
#include "Veldrin/UI/Settings/ControlSettingsPane.h"
#include "Veldrin/UI/Settings/ExperimentalTag.h"
#include "Veldrin/UI/Settings/SettingsPanes.h"
#include "Veldrin/UI/Settings/SettingsRootView.h"
#include "Veldrin/UI/Settings/SettingsWindowController.h"
#include "Veldrin/UI/Shell/AppearanceApplier.h"
#include "Veldrin/UI/ShownTexts.h"
#include "VeldrinCore/Engine/EngineScenes.h"
#include "VeldrinCore/Targets/AppLink/AppLink.h"
#include "VeldrinCore/Targets/Local/AppAudioMeter.h"
#include "VeldrinCore/Web/WebServer.h"

#include <QClipboard>
#include <QGuiApplication>

namespace veldrin::test {
namespace {

using Strings = std::vector<std::string>;

// The settings window with every page this version has, over the target sections' fakes, the
// app link on a fake session bus, the per-app meters, key sending and the login item. The test
// plays the apps that offer controls.
class SettingsWindowPages : public ::testing::Test, protected SettingsSectionsFixture {
  protected:
    static constexpr const char* kKey = "00112233445566778899aabbccddeeff";

    // Made before the window: the widgets this test's window holds.
    const test::NewWidgets mine;

    SettingsWindowPages() {
        make();
        web = std::make_unique<WebServer>(
            *devices, WebServer::Services{defaults, secrets, scheduler, scheduler, random,
                                          webListener, [this] { return hostName; }});
        SettingsContext context{defaults, scheduler};
        context.web = web.get();
        context.engine = &devices->main();
        context.devices = devices.get();
        context.keys = &keys;
        context.loginItem = &loginItem;
        context.clients = {.mackie = &mackie,
                           .live = &live,
                           .liveScript = &script,
                           .obs = &obs,
                           .radioRA2 = &radioRA2,
                           .appLink = &link,
                           .virtualPort = &virtualPort,
                           .appAudio = &meter,
                           .workspace = &workspace};
        window =
            std::make_unique<SettingsWindowController>(std::move(context), builtInSettingsPanes());
        link.start();
    }

    QWidget* page() const { return window->rootView()->page(); }
    QWidget* show(const SettingsPage& settingsPage) {
        window->show(settingsPage);
        QApplication::processEvents();
        return page();
    }
    // The page's shown widget called `name` (rows taken out linger until they are deleted).
    template <typename Widget>
    Widget& find(const char* name) const {
        QApplication::processEvents();
        for (Widget* found : page()->findChildren<Widget*>(name)) {
            if (found->isVisibleTo(page())) return *found;
        }
        throw std::runtime_error(std::string("no ") + name);
    }
    // The texts of the page's labels called `name` that are shown.
    Strings shownTexts(const char* name) const {
        QApplication::processEvents();
        Strings texts;
        for (const QLabel* label : page()->findChildren<QLabel*>(name)) {
            if (label->isVisibleTo(page())) texts.push_back(label->text().toStdString());
        }
        return texts;
    }

    // An app that announces itself on the bus, says hello as `name` and offers `controls`.
    FakeStreamSocket* connectApp(const std::string& app, const std::string& name,
                                 const std::vector<conduo::Control>& controls) {
        const conduo::Announcement announcement{app, name, static_cast<std::uint16_t>(nextPort++),
                                                3,   kKey, std::nullopt};
        FakeNotificationBus::postFrom(*session,
                                      BusNotification{conduo::Discovery::standard().announceName(),
                                                      announcement.json(), 4242});
        FakeStreamSocket* socket = sockets.lastConnection;
        socket->acceptConnection();
        socket->takeSent();
        socket->peerSends(
            conduo::Message{conduo::Hello{app, name, std::nullopt, 3, std::nullopt}}.encoded());
        socket->peerSends(conduo::Message{conduo::Message::Controls{controls}}.encoded());
        return socket;
    }
    static conduo::Control control(const std::string& id) {
        return conduo::Control::make(id, id, conduo::Control::Kind("level"), 0.5, std::nullopt,
                                     std::nullopt, std::nullopt, std::nullopt, false);
    }

    void assign(const std::string& shortName, std::int64_t id, TargetKind kind,
                const std::string& name = "") {
        engine(shortName).modifyConfig([&](AppConfig& config) {
            EncoderMapping mapping = config.mapping(id);
            mapping.kind = kind;
            mapping.name = name;
            config.setMapping(mapping);
        });
    }

    FakeKeySender keys;
    FakeLoginService loginService;
    LoginItem loginItem{loginService};
    FakeMeterTaps taps;
    AppAudioMeter meter{taps, scheduler, scheduler, defaults, random};
    std::shared_ptr<FakeNotificationBus::Session> session =
        std::make_shared<FakeNotificationBus::Session>();
    FakeNotificationBus bus{session, 100};
    FakeLocalPeers peers;
    conduo::DrainingConnections draining{scheduler};
    AppLink link{AppLink::Services{{bus, sockets, scheduler, draining, peers}, defaults},
                 "veldrin.desktop", "1.0"};
    int nextPort = 50000;
    FakeWebListener webListener;
    std::string hostName = "studio";
    std::unique_ptr<WebServer> web;
    std::unique_ptr<SettingsWindowController> window;
};

TEST_F(SettingsWindowPages, AFamilysPageHasItsHeaderSwitchesSectionsAndTheKnobsUsingIt) {
    assign("Twister", 17, TargetKind::spotifyVolume, "Music");
    show(SettingsPage::control(ControlPage::mediaApps));
    EXPECT_EQ(shownTexts("title"), Strings{"Spotify & Music Player"});
    EXPECT_TRUE(page()->findChildren<QWidget*>("tag").isEmpty());
    EXPECT_NE(page()->findChild<QWidget*>("appMeters"), nullptr);
    EXPECT_EQ(shownTexts("use"), Strings{"Twister · Bank 2 · Knob 2 — Music"});

    // Both switches on; the second one off hides only the music player.
    const auto switches = page()->findChildren<QAbstractButton*>("shownInMenu");
    ASSERT_EQ(switches.size(), 2);
    EXPECT_EQ(switches[1]->accessibleName(), "Show Music Player Volume in the Controls menu");
    EXPECT_TRUE(switches[0]->isChecked() && switches[1]->isChecked());
    switches[1]->click();
    EXPECT_EQ(defaults.stringValue(TargetVisibility::kHiddenKey), "appleMusicVolume");
    EXPECT_TRUE(switches[0]->isChecked());

    // A knob set while the page is open shows at once; the first 40 are listed.
    assign("Pads", 0, TargetKind::appleMusicVolume);
    EXPECT_EQ(shownTexts("use").size(), 2u);

    show(SettingsPage::control(ControlPage::wheels));
    EXPECT_EQ(shownTexts("noUses"), Strings{"None yet: pick Wheels in a knob's Controls menu."});
    EXPECT_TRUE(shownTexts("notAvailable").empty()) << "wheels have no sections of their own";

    show(SettingsPage::control(ControlPage::hue));
    EXPECT_EQ(shownTexts("notAvailable"),
              Strings{"Philips Hue isn't available in this version of Veldrin."});

    defaults.setBool(TargetVisibility::kShowInDevelopmentKey, true);
    show(SettingsPage::control(ControlPage::radioRA2));
    auto* tag = page()->findChild<ExperimentalTag*>("tag");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->text(), "IN DEVELOPMENT");
}

TEST_F(SettingsWindowPages, OpeningMIDIOutMakesThePortAndKeyboardFollowsTheXServer) {
    EXPECT_FALSE(virtualMidi.clientExists());
    show(SettingsPage::control(ControlPage::midi));
    EXPECT_TRUE(virtualMidi.clientExists()) << "other apps see the port before any knob sends";
    EXPECT_EQ(find<QLabel>("portName").text(), "Veldrin");

    keys.trusted = false;
    show(SettingsPage::control(ControlPage::keyboard));
    EXPECT_EQ(find<QLabel>("accessibilityState").text(),
              "Needs an X11 session with the XTEST extension");
    EXPECT_TRUE(page()->findChildren<QPushButton*>().isEmpty()) << "nothing to open here";
    keys.trusted = true;
    scheduler.advance(2.0);
    EXPECT_EQ(find<QLabel>("accessibilityState").text(), "Allowed");
}

TEST_F(SettingsWindowPages, OtherAppsFollowTheirConnectionsAndOnlyARememberedAppIsForgotten) {
    show(SettingsPage::control(ControlPage::appLink));
    EXPECT_EQ(shownTexts("noApps"), Strings{"No app has offered its controls yet."});

    FakeStreamSocket* mixer = connectApp("org.example.mixer", "Mixer", {control("gain")});
    EXPECT_TRUE(shownTexts("noApps").empty());
    EXPECT_EQ(shownTexts("appDetail"), Strings{"1 control · org.example.mixer"});
    EXPECT_EQ(shownTexts("appState"), Strings{"Connected"});
    EXPECT_FALSE(find<QPushButton>("forget").isEnabled());

    mixer->peerShutsDownWrite();
    EXPECT_EQ(shownTexts("appState"), Strings{"Not running"});
    QPushButton& forget = find<QPushButton>("forget");
    EXPECT_TRUE(forget.isEnabled());
    forget.click();
    QApplication::processEvents();
    EXPECT_EQ(shownTexts("noApps"), Strings{"No app has offered its controls yet."});
    EXPECT_TRUE(link.apps()->empty());
}

TEST_F(SettingsWindowPages, GeneralShowsTheLoginItemAsTheSystemReportsItAndItsLastFailure) {
    loginService.current = LoginService::Status::enabled;
    show(SettingsPage::general());
    QAbstractButton& login = find<QAbstractButton>("openAtLogin");
    EXPECT_TRUE(login.isChecked()) << "read again on showing";
    EXPECT_TRUE(shownTexts("loginError").empty());

    loginService.failure = "Can't write the autostart entry";
    login.click();
    EXPECT_TRUE(login.isChecked()) << "still registered, as the system says";
    EXPECT_EQ(shownTexts("loginError"), Strings{"Can't write the autostart entry"});
    login.click();
    EXPECT_EQ(shownTexts("loginError"), Strings{"Can't write the autostart entry"})
        << "a second failure keeps the line";

    loginService.failure.reset();
    login.click();
    EXPECT_FALSE(login.isChecked());
    EXPECT_TRUE(shownTexts("loginError").empty());

    QAbstractButton& development = find<QAbstractButton>("showInDevelopment");
    EXPECT_FALSE(development.isChecked());
    development.click();
    EXPECT_EQ(defaults.boolValue(TargetVisibility::kShowInDevelopmentKey), true);
}

TEST_F(SettingsWindowPages, WebPagesShowTheAddressesTheCodeAndAFailedStartWhileServing) {
    show(SettingsPage::general());
    QAbstractButton& serve = find<QAbstractButton>("serveWebPages");
    EXPECT_FALSE(serve.isChecked());
    EXPECT_TRUE(shownTexts("address").empty());
    EXPECT_THROW(find<QAbstractButton>("allowNetwork"), std::runtime_error);

    serve.click();
    EXPECT_EQ(defaults.boolValue(WebServer::kEnabledKey), true);
    EXPECT_TRUE(webListener.isListening());
    EXPECT_EQ(shownTexts("address"),
              (Strings{"http://localhost:9033/overlay", "http://localhost:9033/panel"}));
    EXPECT_TRUE(shownTexts("code").empty());

    hostName = "studio.local";
    find<QAbstractButton>("allowNetwork").click();
    EXPECT_EQ(defaults.boolValue(WebServer::kNetworkKey), true);
    EXPECT_TRUE(webListener.allInterfaces);
    const std::string code = web->code();
    EXPECT_EQ(shownTexts("address"),
              (Strings{"http://localhost:9033/overlay", "http://localhost:9033/panel",
                       "http://studio.local:9033/panel?code=" + code}));
    EXPECT_EQ(shownTexts("code"), Strings{code});

    find<QWidget>("otherDeviceLink").findChild<QPushButton*>("copy")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "http://studio.local:9033/panel?code=" + code);

    webListener.failure = "Address already in use";
    find<QAbstractButton>("allowNetwork").click();
    EXPECT_EQ(shownTexts("webError"), Strings{"Couldn't start: Address already in use"});
    webListener.failure.reset();
    serve.click();
    EXPECT_TRUE(shownTexts("webError").empty());
    EXPECT_TRUE(shownTexts("address").empty());
}

TEST_F(SettingsWindowPages, WithoutAWebServerTheGeneralPageHasNoWebPagesSection) {
    SettingsContext context{defaults, scheduler};
    context.loginItem = &loginItem;
    SettingsWindowController plain(std::move(context), builtInSettingsPanes());
    plain.show(SettingsPage::general());
    QApplication::processEvents();
    EXPECT_EQ(plain.rootView()->page()->findChild<QWidget*>("webPages"), nullptr);
}

// A name is written as it is typed, to the scene whose row it is, even when a scene saved
// elsewhere meanwhile moves the rows; showing a name changed elsewhere writes nothing.
TEST_F(SettingsWindowPages, ScenesRenameTheSceneBeingTypedInWhateverTheListDoes) {
    show(SettingsPage::scenes());
    EXPECT_EQ(shownTexts("title"), Strings{"Twister Scenes"}) << "several controllers";
    EXPECT_EQ(shownTexts("noScenes"), Strings{"No scenes yet."});
    find<QPushButton>("newScene").click();
    find<QPushButton>("newScene").click();
    EXPECT_TRUE(shownTexts("noScenes").empty());
    EngineScenes& scenes = devices->main().scenes();
    const Uuid first = scenes.snapshots()->at(0).id;
    const Uuid second = scenes.snapshots()->at(1).id;

    auto fields = page()->findChildren<QLineEdit*>("sceneName");
    ASSERT_EQ(fields.size(), 2);
    QLineEdit* firstField = nullptr;
    for (QLineEdit* field : fields) {
        if (field->text() == "Scene 1") firstField = field;
    }
    ASSERT_NE(firstField, nullptr);
    firstField->setFocus();
    firstField->end(false);
    QTest::keyClicks(firstField, " A");
    scenes.saveSnapshot();  // from the dashboard, say
    QApplication::processEvents();
    QTest::keyClicks(firstField, "B");
    EXPECT_EQ(scenes.snapshot(first)->name, "Scene 1 AB");
    EXPECT_EQ(scenes.snapshot(second)->name, "Scene 2");
    EXPECT_EQ(scenes.snapshots()->back().name, "Scene 3");

    scenes.renameSnapshot(second, "Encore");  // from elsewhere, while the page shows
    EXPECT_EQ(scenes.snapshot(first)->name, "Scene 1 AB") << "showing a name writes nothing";
    EXPECT_EQ(scenes.snapshot(second)->name, "Encore");
    EXPECT_EQ(firstField->text(), "Scene 1 AB");
    EXPECT_TRUE(firstField->hasFocus() || !QApplication::focusWidget()) << "the same field";

    firstField->selectAll();
    QTest::keyClick(firstField, Qt::Key_Backspace);
    EXPECT_EQ(scenes.snapshot(first)->name, "") << "an empty name is kept";
}

TEST_F(SettingsWindowPages, SceneRowsRestoreUpdateDeleteAndChooseTheirBanks) {
    EngineScenes& scenes = devices->main().scenes();
    scenes.saveSnapshot(std::string("Old"));
    scenes.saveSnapshot(std::string("New"));
    show(SettingsPage::scenes());
    const auto rows = [&] { return page()->findChildren<QWidget*>("scene"); };
    const auto rowNamed = [&](const char* name) -> QWidget& {
        for (QWidget* row : rows()) {
            if (row->isVisibleTo(page()) &&
                row->findChild<QLineEdit*>("sceneName")->text() == name) {
                return *row;
            }
        }
        throw std::runtime_error(name);
    };
    rowNamed("Old").findChild<QPushButton*>("restore")->click();
    EXPECT_EQ(scenes.currentSnapshot()->name, "Old");

    auto chips = rowNamed("Old").findChildren<QAbstractButton*>("bankChip");
    ASSERT_EQ(chips.size(), 4);
    EXPECT_EQ(chips[1]->text(), "Bank 2");
    chips[1]->click();
    EXPECT_EQ(scenes.currentSnapshot()->banks, (std::set<std::int64_t>{0, 2, 3}));
    EXPECT_FALSE(chips[1]->isChecked());
    chips[1]->click();
    EXPECT_FALSE(scenes.currentSnapshot()->banks.has_value());

    rowNamed("Old").findChild<QAbstractButton*>("recall")->click();
    EXPECT_FALSE(scenes.currentSnapshot()->recallsTargets);

    QToolButton* trash = rowNamed("New").findChild<QToolButton*>("delete");
    EXPECT_EQ(trash->accessibleName(), "Delete New");
    trash->click();
    QApplication::processEvents();
    EXPECT_EQ(scenes.snapshots()->size(), 1u) << "no confirmation";

    // The page follows the controller the windows show.
    devices->select(engine("Pads"));
    EXPECT_EQ(shownTexts("title"), Strings{"Pads Scenes"});
    EXPECT_EQ(shownTexts("noScenes"), Strings{"No scenes yet."});
}

// Pictures for a person to look at, written under the build folder and never compared: the
// Spotify & Music Player, Other Apps, General and Scenes pages, each in the light and dark looks.
// Every page of the sidebar (features in development included), each controller's edit page
// and the login item waiting for approval: no text on any of them speaks of another system.
TEST_F(SettingsWindowPages, NoPageSpeaksOfAnotherSystem) {
    defaults.setBool("showInDevelopment", true);
    loginService.current = LoginService::Status::requiresApproval;
    meter.setEnabled(true);
    connectApp("org.example.mixer", "Mixer", {control("gain")});
    SettingsModel pages;
    SidebarModel sidebar(pages, devices.get(), defaults);
    std::vector<SettingsPage> all;
    for (const SidebarModel::Row& row : *sidebar.rows()) {
        if (row.page) all.push_back(*row.page);
    }
    for (const ControlEngine* engine : *devices->engines()) {
        all.push_back(SettingsPage::editController(engine->layout().shortName));
    }
    ASSERT_GT(all.size(), 20u);
    QStringList found;
    for (const SettingsPage& settingsPage : all) {
        show(settingsPage);
        found << otherSystemTexts(veldrin::test::shownTexts(mine.now()));
    }
    found.removeDuplicates();
    EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
}

TEST_F(SettingsWindowPages, Pictures) {
    assign("Twister", 0, TargetKind::spotifyVolume, "Spotify");
    assign("Twister", 1, TargetKind::appleMusicVolume);
    assign("Twister", 256 + 16, TargetKind::spotifyVolume);
    defaults.setString(TargetVisibility::kHiddenKey, "appleMusicVolume");
    meter.setEnabled(true);
    connectApp("org.example.mixer", "Mixer", {control("gain"), control("pan")});
    connectApp("org.example.lights", "Lights", {control("dimmer")})->peerShutsDownWrite();
    connectApp("org.example.beta", "beta", {});
    loginService.current = LoginService::Status::enabled;
    web->setEnabled(true);
    web->setAllowsNetwork(true);
    devices->main().modifyConfig([](AppConfig& config) { config.bankNames[0] = "Drums"; });
    EngineScenes& scenes = devices->main().scenes();
    scenes.saveSnapshot(std::string("Soundcheck"));
    scenes.saveSnapshot(std::nullopt, std::set<std::int64_t>{0, 2}, false);
    scenes.saveSnapshot(std::string("Show"));

    const QPalette before = QApplication::palette();
    QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? AppearanceApplier::darkPalette()
                                      : AppearanceApplier::lightPalette());
        const QString look = dark ? "-dark" : "-light";
        const std::vector<std::pair<SettingsPage, QString>> pages{
            {SettingsPage::control(ControlPage::systemVolume), "system-volume"},
            {SettingsPage::control(ControlPage::mediaApps), "media-apps"},
            {SettingsPage::control(ControlPage::uaConsole), "ua-console"},
            {SettingsPage::control(ControlPage::appLink), "other-apps"},
            {SettingsPage::control(ControlPage::daw), "daw"},
            {SettingsPage::control(ControlPage::keyboard), "keyboard"},
            {SettingsPage::control(ControlPage::shortcuts), "shortcuts"},
            {SettingsPage::permissions(), "permissions"},
            {SettingsPage::general(), "general-page"},
            {SettingsPage::scenes(), "scenes"},
        };
        for (const auto& [settingsPage, name] : pages) {
            show(settingsPage);
            window->window()->resize(860, 760);
            QApplication::processEvents();
            const QImage image = window->window()->grab().toImage();
            EXPECT_GT(image.height(), 500) << name.toStdString();
            image.save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/settings-page-") + name + look +
                       ".png");
        }
    }
    QApplication::setPalette(before);
}

}  // namespace
}  // namespace veldrin::test
