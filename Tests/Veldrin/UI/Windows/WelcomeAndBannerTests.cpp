#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "Support/DeviceManagerFixture.h"
#include "Support/FakeKeySender.h"
#include "Veldrin/UI/Models/Shell/NewControllerOffer.h"
#include "Veldrin/UI/Models/Shell/WelcomeModel.h"
#include "Veldrin/UI/Shell/NewControllerBanner.h"
#include "Veldrin/UI/Shell/WelcomeWindow.h"

namespace veldrin {
namespace {

QStringList texts(const QWidget* window) {
    QStringList all;
    for (const QLabel* label : window->findChildren<QLabel*>()) all << label->text();
    for (const QPushButton* button : window->findChildren<QPushButton*>()) all << button->text();
    return all;
}

void savePicture(QWidget* widget, const QString& file) {
    QDir().mkpath(VELDRIN_TEST_OUTPUT_DIR);
    widget->grab().save(QString(VELDRIN_TEST_OUTPUT_DIR) + "/" + file);
}

struct WelcomeFixture {
    test::DeviceManagerFixture devices;
    test::FakeKeySender keys;
    std::unique_ptr<WelcomeModel> model;
    std::unique_ptr<WelcomeWindowController> controller;
    std::size_t uaChannels = 4;

    WelcomeFixture() {
        devices.make();
        keys.trusted = false;
        model = std::make_unique<WelcomeModel>(*devices.manager, devices.defaults,
                                               devices.scheduler, keys);
        controller = std::make_unique<WelcomeWindowController>(
            *model, WelcomeWindowController::LoginItem{[] { return false; }, [](bool) {}, [] {}},
            [this] { return uaChannels; });
    }
    QPushButton* button(const char* name) const {
        return controller->window()->findChild<QPushButton*>(name);
    }
};

TEST(WelcomeWindow, ShowsTheStepsAndFollowsTheModel) {
    WelcomeFixture f;
    f.controller->show();
    QWidget* window = f.controller->window();
    EXPECT_EQ(window->width(), 520);
    EXPECT_EQ(window->windowTitle(), "Welcome to Veldrin");
    EXPECT_EQ(f.devices.defaults.boolValue("Veldrin.welcomeShown"), true);
    const QStringList shown = texts(window);
    for (const char* expected :
         {"Plug in your controller", "Give each knob a job", "Check that keys can be sent",
          "Map UA Console Channels…", "Check Again", "Get Started",
          "UA Console is running: a bank of knobs can take its channels in one go."}) {
        EXPECT_TRUE(shown.contains(QString::fromUtf8(expected))) << expected;
    }
    // The header: the app's 64 × 64 icon with the title and the subtitle centred beside it,
    // and the same words for this computer as About.
    const QLabel* icon = window->findChild<QLabel*>("appIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->size(), QSize(64, 64));
    const QPixmap pixmap = icon->pixmap();
    EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(64, 64));
    EXPECT_EQ(pixmap.toImage().pixelColor(32, 56).alpha(), 255) << "the icon fills its square";
    const QLabel* title = nullptr;
    const QLabel* subtitle = nullptr;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text() == "Welcome to Veldrin") title = label;
        if (label->text() == WelcomeModel::kSubtitle) subtitle = label;
    }
    ASSERT_TRUE(title && subtitle);
    const int iconMiddle = icon->mapTo(window, icon->rect().center()).y();
    const int textTop = title->mapTo(window, QPoint(0, 0)).y();
    const int textBottom = subtitle->mapTo(window, QPoint(0, subtitle->height())).y();
    EXPECT_LE(std::abs((textTop + textBottom) / 2 - iconMiddle), 2) << "the lines sit beside it";
    EXPECT_LE(subtitle->mapTo(window, QPoint(0, 0)).y() - (textTop + title->height()), 6);
    EXPECT_TRUE(
        shown.contains("Your MIDI controller's knobs and buttons, wired into your computer."));
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString& text) {
        return text.startsWith("Veldrin lives in the tray. Click its icon");
    }));
    savePicture(window, "welcome.png");

    f.devices.connect("KK");
    EXPECT_TRUE(texts(window).contains("✔ KK controller connected"));
    f.keys.trusted = true;
    f.button("allow")->click();
    EXPECT_TRUE(texts(window).contains("✔ Allowed"));
    EXPECT_EQ(f.button("allow"), nullptr);
}

TEST(WelcomeWindow, ButtonsCloseTheWindowBeforeTheirCallbacks) {
    for (const char* name : {"getStarted", "mapUA"}) {
        WelcomeFixture f;
        bool wasVisibleInCallback = true;
        auto callback = [&] { wasVisibleInCallback = f.controller->window()->isVisible(); };
        f.controller->onGetStarted = callback;
        f.controller->onMapUA = callback;
        f.controller->show();
        ASSERT_NE(f.button(name), nullptr) << name;
        f.button(name)->click();
        EXPECT_FALSE(wasVisibleInCallback) << name;
        EXPECT_FALSE(f.controller->window()->isVisible()) << name;
    }
    // With no callback set the window only closes.
    WelcomeFixture f;
    f.controller->show();
    f.button("getStarted")->click();
    EXPECT_FALSE(f.controller->window()->isVisible());
}

TEST(NewControllerBanner, OffersTheFirstDeviceAndItsButtonsAct) {
    test::InMemoryStore defaults;
    test::ManualScheduler scheduler;
    Signal<> rescanned;
    std::vector<NewControllerOffer::Hardware> plugged{{"Launchpad", "Launchpad MIDI 1"},
                                                      {"KeyStep", "KeyStep Port 1"}};
    NewControllerOffer offer(
        defaults, scheduler, [&] { return plugged; }, rescanned);
    std::string configKey = "VeldrinCore.config.v1";
    int opened = 0;
    NewControllerBanner banner(
        offer, [&] { return configKey; }, [&] { ++opened; });
    banner.resize(560, 60);
    banner.show();

    EXPECT_TRUE(banner.isVisible());
    EXPECT_TRUE(texts(&banner).contains("Launchpad is plugged in. Add it as a controller?"));
    for (const char* title : {"Don't Ask Again", "Not Now", "Add It…"}) {
        EXPECT_TRUE(texts(&banner).contains(QString::fromUtf8(title))) << title;
    }
    savePicture(&banner, "new-controller-banner.png");

    banner.findChild<QPushButton*>("notNow")->click();
    EXPECT_TRUE(texts(&banner).contains("KeyStep is plugged in. Add it as a controller?"));
    banner.findChild<QPushButton*>("addIt")->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(offer.requestedPort.get(), "KeyStep Port 1");
    EXPECT_FALSE(banner.isVisible()) << "nothing left to offer";

    plugged.push_back({"Arturia", "Arturia Port"});
    rescanned.notify();
    scheduler.runDue();
    EXPECT_TRUE(banner.isVisible());
    configKey = NewControllerOffer::kPluginConfigKey;
    banner.refresh();
    EXPECT_FALSE(banner.isVisible()) << "never on the plug-in's dashboard";
}

}  // namespace
}  // namespace veldrin
