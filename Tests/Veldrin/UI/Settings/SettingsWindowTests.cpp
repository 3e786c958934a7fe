#include "Veldrin/UI/Settings/SettingsWindowController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/SpinEventLoop.h"
#include "Support/DeviceManagerFixture.h"
#include "Support/FakeKeySender.h"
#include "Veldrin/UI/Models/Settings/SettingsWindowGeometry.h"
#include "Veldrin/UI/Models/Settings/SidebarModel.h"
#include "Veldrin/UI/Settings/PermissionsSettingsPane.h"
#include "Veldrin/UI/Settings/SettingsPanes.h"
#include "Veldrin/UI/Settings/SettingsRootView.h"
#include "Veldrin/UI/Settings/SettingsSidebar.h"
#include "Veldrin/UI/Settings/StandInSettingsPane.h"
#include "Veldrin/UI/Shell/AppearanceApplier.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {
namespace {

using test::spinUntil;

// The window over the fixture's controllers ("Twister", "KK", the plug-in "Plugin", "Web"):
// the built-in pages, and a controller page that records the context it was made with.
struct Settings {
    test::DeviceManagerFixture devices;
    test::FakeKeySender keys;
    std::vector<SettingsContext> controllerPages;
    std::unique_ptr<SettingsWindowController> controller;

    explicit Settings(const std::function<void(test::DeviceManagerFixture&)>& before = {}) {
        if (before) before(devices);
        devices.make();
        SettingsPaneRegistry panes = builtInSettingsPanes();
        panes.add(SettingsPage::Case::controller,
                  [this](const SettingsContext& context, const SettingsPage&) {
                      controllerPages.push_back(context);
                      auto* page = new QWidget;
                      page->setObjectName("controllerPage");
                      return page;
                  });
        SettingsContext context{devices.defaults, devices.scheduler};
        context.engine = &devices.manager->main();
        context.devices = devices.manager.get();
        context.keys = &keys;
        controller =
            std::make_unique<SettingsWindowController>(std::move(context), std::move(panes));
    }

    QWidget& window() const { return *controller->window(); }
    QWidget* page() const { return controller->rootView()->page(); }
    // The stand-in's title, or the page's object name.
    std::string pageName() const {
        if (const auto* title = page()->findChild<QLabel*>("title")) {
            return title->text().toStdString();
        }
        return page()->objectName().toStdString();
    }
    QListView& list() const { return *controller->rootView()->sidebar()->list(); }
    std::optional<int> selectedRow() const {
        const auto selected = list().selectionModel()->selectedIndexes();
        if (selected.isEmpty()) return std::nullopt;
        return selected.first().row();
    }
    int rowOf(const std::string& title) const {
        const auto* model = list().model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString().toStdString() == title) return row;
        }
        return -1;
    }
    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QRect rect = list().visualRect(list().model()->index(row, 0));
        QTest::mouseClick(list().viewport(), Qt::LeftButton, modifiers, rect.center());
        QApplication::processEvents();
    }
};

TEST(SettingsWindow, OpensOnGeneralAndComesBackHiddenOnThePageItWasShowing) {
    Settings s;
    EXPECT_EQ(s.controller->window(), nullptr) << "no window before the first showing";
    s.controller->show();
    QWidget* window = &s.window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Veldrin Settings");
    EXPECT_EQ(s.pageName(), "general");
    EXPECT_EQ(s.selectedRow(), 0);

    s.click(s.rowOf("Scenes"));
    EXPECT_EQ(s.pageName(), "Twister Scenes") << "three controllers available";
    window->close();
    EXPECT_FALSE(window->isVisible());

    s.controller->show(SettingsPage::addController());
    EXPECT_EQ(s.controller->window(), window) << "the same window";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(s.pageName(), "Add Controller");
    EXPECT_EQ(s.selectedRow(), s.rowOf("Add Controller…"));
    EXPECT_TRUE(spinUntil([&] { return window->isActiveWindow(); }));

    s.controller->show();
    EXPECT_EQ(s.pageName(), "Add Controller") << "no page given: the page stays";
}

// Three controllers and 13 control pages want 742 points: more than 620, so the window
// grows from its centred place, and where its bottom would pass the visible area's it moves
// up instead. Fewer rows later never shrink it.
TEST(SettingsWindow, ContentTallerThanTheWindowGrowsItWithinTheVisibleArea) {
    Settings s;
    s.controller->show();
    QWidget& window = s.window();
    const QRect area = window.screen()->availableGeometry();
    const int wanted = SidebarModel::sidebarHeight(3, 13, area.height());
    ASSERT_GT(wanted, 620) << "a screen too small for this case";
    EXPECT_EQ(window.size(), QSize(860, wanted));
    const int decorations = window.frameGeometry().height() - window.height();
    const int centredTop =
        area.y() + (area.height() - 620) / 2 - (window.geometry().y() - window.frameGeometry().y());
    const int areaBottom = area.y() + area.height();
    EXPECT_EQ(window.frameGeometry().y(), std::min(centredTop, areaBottom - wanted - decorations));
    EXPECT_LE(window.frameGeometry().y() + window.frameGeometry().height(), areaBottom);

    s.devices.connect("KK");
    window.close();
    s.controller->show();
    EXPECT_EQ(window.height(), wanted) << "never shrunk";
}

TEST(SettingsWindow, ClickingTheChosenRowAgainOrDeselectingItKeepsThePage) {
    Settings s;
    s.controller->show(SettingsPage::permissions());
    const int permissions = s.rowOf("Permissions");
    QWidget* shown = s.page();
    s.click(permissions);
    s.click(permissions, Qt::ControlModifier);  // the list's own deselect
    EXPECT_EQ(s.selectedRow(), permissions);
    EXPECT_EQ(s.page(), shown) << "not built again";
    s.click(s.rowOf("Controls"));  // a heading
    EXPECT_EQ(s.selectedRow(), permissions);
    EXPECT_EQ(*s.controller->model().page(), SettingsPage::permissions());
}

TEST(SettingsWindow, ControllerPagesAreGivenTheirOwnEngineAndEveryOtherPageTheMainOne) {
    Settings s;
    s.controller->show(SettingsPage::controller("KK"));
    ASSERT_EQ(s.controllerPages.size(), 1u);
    EXPECT_EQ(s.controllerPages[0].engine, &s.devices.engine("KK"));
    EXPECT_EQ(s.controllerPages[0].devices, s.devices.manager.get());
    EXPECT_EQ(s.selectedRow(), s.rowOf("KK controller"));

    // The plug-in has no row, but its page opens; its engine is found among all engines.
    s.controller->show(SettingsPage::controller("Plugin"));
    ASSERT_EQ(s.controllerPages.size(), 2u);
    EXPECT_EQ(s.controllerPages[1].engine, &s.devices.engine("Plugin"));
    EXPECT_EQ(s.selectedRow(), std::nullopt);

    // A page may move the window on.
    s.controllerPages[1].show(SettingsPage::control(ControlPage::hue));
    EXPECT_EQ(s.pageName(), "Philips Hue");
    EXPECT_EQ(s.selectedRow(), s.rowOf("Philips Hue"));

    for (const auto& gone :
         {SettingsPage::controller("Nope"), SettingsPage::editController("Nope")}) {
        s.controller->show(gone);
        EXPECT_TRUE(s.page()->children().isEmpty()) << "an empty page";
        EXPECT_EQ(s.selectedRow(), std::nullopt);
    }
    s.click(s.rowOf("Wheels"));
    EXPECT_EQ(s.pageName(), "Wheels") << "the sidebar still works";

    s.controller->show(SettingsPage::editController("Twister"));
    EXPECT_EQ(s.pageName(), "Edit Twister controller");
    EXPECT_EQ(s.selectedRow(), std::nullopt) << "an edit page highlights no row";
}

TEST(SettingsWindow, AControllerLeavingTheListLosesItsRowWhileItsPageStays) {
    Settings s;
    s.controller->show(SettingsPage::controller("Web"));
    QWidget* page = s.page();
    s.devices.connect("KK");
    QApplication::processEvents();
    EXPECT_EQ(s.rowOf("Web controller"), -1);
    EXPECT_EQ(s.page(), page);
    EXPECT_EQ(s.selectedRow(), std::nullopt);
}

TEST(SettingsWindow, ItFloatsOnlyWhileItIsTheActiveWindow) {
    Settings s;
    s.controller->show();
    QWindow* handle = s.window().windowHandle();
    ASSERT_TRUE(spinUntil([&] { return s.window().isActiveWindow(); }));
    EXPECT_TRUE(spinUntil([&] { return handle->flags().testFlag(Qt::WindowStaysOnTopHint); }));

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(spinUntil([&] { return other.isActiveWindow(); }));
    EXPECT_TRUE(spinUntil([&] { return !handle->flags().testFlag(Qt::WindowStaysOnTopHint); }));
    EXPECT_TRUE(s.window().isVisible());

    s.window().showMinimized();
    QApplication::processEvents();
    s.controller->show();
    EXPECT_FALSE(s.window().isMinimized()) << "a minimised window is restored";
    EXPECT_TRUE(spinUntil([&] { return handle->flags().testFlag(Qt::WindowStaysOnTopHint); }));
}

TEST(SettingsWindow, ItsFrameIsSavedAndUsedAgainOnlyWhereItCanBeSeen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int centredX = screen.x() + (screen.width() - 860) / 2;
    Bytes saved;
    {
        Settings s;
        s.controller->show();
        EXPECT_EQ(s.window().geometry().x(), centredX) << "centred without a saved frame";
        s.window().move(screen.topLeft() + QPoint(30, 20));
        QApplication::processEvents();
        saved = s.devices.defaults.dataValue(SettingsWindowController::kFrameKey).value_or(Bytes{});
        EXPECT_FALSE(saved.empty()) << "saved on moving";
    }
    {
        Settings s([&](auto& devices) {
            devices.defaults.setData(SettingsWindowController::kFrameKey, saved);
        });
        s.controller->show();
        EXPECT_EQ(s.window().pos(), screen.topLeft() + QPoint(30, 20));
    }
    // Unreadable values are dropped and the window centred.
    const std::vector<std::function<void(KeyValueStore&)>> unreadable = {
        [](KeyValueStore& d) {
            d.setData(SettingsWindowController::kFrameKey, Bytes{1, 2, 3});
        },
        [](KeyValueStore& d) {
            d.setString(SettingsWindowController::kFrameKey, "100 100 860 620");
        },
    };
    for (const auto& store : unreadable) {
        Settings s([&](auto& devices) { store(devices.defaults); });
        s.controller->show();
        EXPECT_EQ(s.window().geometry().x(), centredX);
        EXPECT_EQ(s.window().width(), 860);
    }
    // A frame saved where no screen is now comes back into sight.
    QWidget far;
    far.setGeometry(20000, 20000, 860, 620);
    const QByteArray farFrame = far.saveGeometry();
    Settings s([&](auto& devices) {
        devices.defaults.setData(SettingsWindowController::kFrameKey,
                                 Bytes(farFrame.begin(), farFrame.end()));
    });
    s.controller->show();
    EXPECT_TRUE(s.window().frameGeometry().intersects(screen));
}

TEST(SettingsWindow, PermissionsShowsAccessibilityAsItChangesAndNoLinks) {
    Settings s;
    s.keys.trusted = false;
    s.controller->show(SettingsPage::permissions());
    auto* pane = dynamic_cast<PermissionsSettingsPane*>(s.page());
    ASSERT_NE(pane, nullptr);
    std::vector<std::string> titles;
    for (const QLabel* label : pane->findChildren<QLabel*>("title")) {
        titles.push_back(label->text().toStdString());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Keys sent through XTEST", "Sound server levels",
                                                "Media players over MPRIS", "Local network"}));
    EXPECT_TRUE(pane->findChildren<QPushButton*>().isEmpty()) << "no \"Open…\" on this system";
    const auto shownStatuses = [pane] {
        std::vector<std::string> shown;
        for (const QLabel* words : pane->findChildren<QLabel*>("statusText")) {
            if (words->isVisibleTo(pane)) shown.push_back(words->text().toStdString());
        }
        return shown;
    };
    EXPECT_EQ(shownStatuses(), std::vector<std::string>{"Not allowed"});

    s.keys.trusted = true;
    s.devices.scheduler.advance(PermissionsModel::kRefreshInterval);
    EXPECT_EQ(shownStatuses(), std::vector<std::string>{"Allowed"});
    EXPECT_TRUE(pane->model().isRefreshing());
    s.window().close();
    EXPECT_FALSE(pane->model().isRefreshing()) << "no reading while the window is closed";
}

// Pictures for a person to look at, written under the build folder and never compared: three
// controllers on the General page, and the Permissions page, each in the light and dark looks.
TEST(SettingsWindowPictures, ThreeControllersAndPermissionsInBothLooks) {
    Settings s;
    s.keys.trusted = false;
    const QPalette before = QApplication::palette();
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? AppearanceApplier::darkPalette()
                                      : AppearanceApplier::lightPalette());
        const QString look = dark ? "dark" : "light";
        s.controller->show(SettingsPage::general());
        QApplication::processEvents();
        QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
        s.window().grab().save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/settings-general-") + look +
                               ".png");
        s.controller->show(SettingsPage::permissions());
        QApplication::processEvents();
        s.window().grab().save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/settings-permissions-") +
                               look + ".png");
    }
    QApplication::setPalette(before);
    EXPECT_EQ(s.rowOf("Web controller"), 7);
}

}  // namespace
}  // namespace veldrin
