#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QVBoxLayout>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Support/FakeDesktopColorScheme.h"
#include "Support/FakeKeySender.h"
#include "Support/FakeWebListener.h"
#include "Support/HueSettingsFixture.h"
#include "Veldrin/UI/LookContrast.h"
#include "Veldrin/UI/Models/Settings/TargetVisibility.h"
#include "Veldrin/UI/Settings/AppMetersSection.h"
#include "Veldrin/UI/Settings/SettingsPanes.h"
#include "Veldrin/UI/Settings/SettingsRootView.h"
#include "Veldrin/UI/Settings/SettingsWindowController.h"
#include "Veldrin/UI/Shell/AppearanceApplier.h"
#include "VeldrinCore/Targets/Local/AppAudioMeter.h"
#include "VeldrinCore/Web/WebServer.h"

namespace veldrin::test::settings_look_tests {
namespace {

using namespace look_contrast;

std::string lookName(bool dark) {
    return dark ? "dark" : "light";
}

// The settings window with every page showing what it warns of: the web pages that couldn't
// start (General), a Hue bridge that didn't answer, key sending that isn't possible (Keyboard
// Shortcut, Permissions), and the tags of the experimental pages and the one in development.
class SettingsWindowLook : public ::testing::Test, protected HueSettingsFixture {
  protected:
    SettingsWindowLook() {
        defaults.setBool(TargetVisibility::kShowInDevelopmentKey, true);
        keys.trusted = false;
        webListener.failure = "Address already in use";
        web = std::make_unique<WebServer>(
            *devices, WebServer::Services{defaults, secrets, scheduler, scheduler, random,
                                          webListener, [] { return std::string("studio"); }});
        web->setEnabled(true);
    }

    // The window as the app makes it, in the look given last.
    std::unique_ptr<SettingsWindowController> makeWindow() {
        SettingsContext context{defaults, scheduler};
        context.web = web.get();
        context.engine = &devices->main();
        context.devices = devices.get();
        context.hue = &hue;
        context.keys = &keys;
        context.clients = {.mackie = &mackie,
                           .live = &live,
                           .liveScript = &script,
                           .obs = &obs,
                           .radioRA2 = &radioRA2,
                           .virtualPort = &virtualPort,
                           .workspace = &workspace};
        return std::make_unique<SettingsWindowController>(std::move(context),
                                                          builtInSettingsPanes());
    }

    // The pages with a warning or a tag, each shown with it.
    std::vector<std::pair<SettingsPage, std::string>> pagesWithWarnings() const {
        return {{SettingsPage::general(), "general"},
                {SettingsPage::control(ControlPage::hue), "hue"},
                {SettingsPage::permissions(), "permissions"},
                {SettingsPage::control(ControlPage::keyboard), "keyboard"},
                {SettingsPage::control(ControlPage::midi), "midi"},
                {SettingsPage::control(ControlPage::live), "live"},
                {SettingsPage::control(ControlPage::radioRA2), "radio-ra2"},
                {SettingsPage::control(ControlPage::appLink), "other-apps"}};
    }

    void show(SettingsWindowController& window, const SettingsPage& page) {
        window.show(page);
        window.window()->resize(860, 760);
        QApplication::processEvents();
        // The Hue page searches once it shows; the bridge typed in then doesn't answer.
        if (page == SettingsPage::control(ControlPage::hue) && !hueFailed_) {
            finishDiscovery(bridge.host);
            hue.pair(std::string("10.0.0.77"));
            hueHttp.fail(pending("https://10.0.0.77/api/0/config"), TransportError::Kind::timedOut,
                         "No answer");
            hueFailed_ = true;
        }
        scheduler.advance(0.1);
        QApplication::processEvents();
    }

    void applyLook(bool dark) {
        applier.apply(dark ? AppAppearance::dark : AppAppearance::light);
        QApplication::processEvents();
    }

    const QPalette before = QApplication::palette();
    FakeKeySender keys;
    FakeWebListener webListener;
    std::unique_ptr<WebServer> web;
    FakeDesktopColorScheme desktop;
    AppearanceApplier applier{desktop};
    bool hueFailed_ = false;

    ~SettingsWindowLook() override { QApplication::setPalette(before); }
};

// Every page with a warning, a failure or a tag: each text reads at 4.5:1 on what it is drawn
// on, in the look the window opened in and after a switch to the other one. Pictures of each
// page in both looks go under the build folder for a person to look at.
TEST_F(SettingsWindowLook, EveryWarningAndTagReadsInBothLooksAtAStartAndAfterASwitch) {
    for (const bool startsDark : {false, true}) {
        applyLook(startsDark);
        const auto window = makeWindow();
        for (const auto& [page, name] : pagesWithWarnings()) {
            show(*window, page);
            EXPECT_EQ(unreadableTexts(*window->window(), 5), std::vector<std::string>{})
                << name << " at a start in " << lookName(startsDark);
            applyLook(!startsDark);
            EXPECT_EQ(unreadableTexts(*window->window(), 5), std::vector<std::string>{})
                << name << " switched to " << lookName(!startsDark);
            QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
            window->window()->grab().save(QString::fromStdString(
                std::string(VELDRIN_UI_SNAPSHOT_DIR) + "/settings-warnings-" + name + "-" +
                lookName(!startsDark) + ".png"));
            applyLook(startsDark);
        }
    }
}

// The meters' refusal line, which shows while the meters are on and the system refuses them,
// reads in both looks as a settings page holds it.
TEST_F(SettingsWindowLook, TheMetersRefusalReadsInBothLooks) {
    defaults.setBool(AppAudioMeter::kEnabledKey, true);
    for (const bool dark : {false, true}) {
        applyLook(dark);
        QWidget page;
        page.setObjectName("metersPage");
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->addWidget(new AppMetersSection(defaults, nullptr, scheduler,
                                               [] { return AppMetersModel::Permission::denied; }));
        layout->addStretch(1);
        page.resize(620, 260);
        page.show();
        QApplication::processEvents();
        ASSERT_TRUE(page.findChild<QWidget*>("metersWarning")->isVisible());
        EXPECT_EQ(unreadableTexts(page, 4), std::vector<std::string>{}) << lookName(dark);
        page.grab().save(QString::fromStdString(std::string(VELDRIN_UI_SNAPSHOT_DIR) +
                                                "/settings-warnings-meters-" + lookName(dark) +
                                                ".png"));
    }
}

}  // namespace
}  // namespace veldrin::test::settings_look_tests
