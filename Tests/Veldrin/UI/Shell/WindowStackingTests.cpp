#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <memory>
#include <optional>
#include <string>

#include "Support/DeviceManagerFixture.h"
#include "Support/FakeKeySender.h"
#include "Support/FakeWorkspace.h"
#include "Veldrin/UI/Dashboard/DashboardPanel.h"
#include "Veldrin/UI/Dashboard/DashboardWindow.h"
#include "Veldrin/UI/Dashboard/KnobGridWidget.h"
#include "Veldrin/UI/Inspector/AppChooserDialog.h"
#include "Veldrin/UI/Inspector/GestureActionPickerView.h"
#include "Veldrin/UI/Inspector/InspectorChooserServices.h"
#include "Veldrin/UI/Inspector/InspectorRowsSetup.h"
#include "Veldrin/UI/Inspector/PressSectionView.h"
#include "Veldrin/UI/Settings/SettingsWindowController.h"
#include "Veldrin/UI/Shell/AboutDialog.h"
#include "Veldrin/UI/Shell/StatusItemController.h"
#include "Veldrin/UI/Shell/WindowManagerView.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Foundation/Log.h"

namespace veldrin {
namespace {

using test::WindowManagerView;
using WindowID = WindowManagerView::WindowID;

const Logger kLogger{"Veldrin", "test"};
constexpr int kWait = 5000;

// These run on an X server with a window manager (scripts/run-with-window-manager.sh names it);
// elsewhere they have nothing to look at. A window manager still starting is waited for.
#define REQUIRE_WINDOW_MANAGER(view)                                                        \
    if (QGuiApplication::platformName() != "xcb" ||                                         \
        !qEnvironmentVariableIsSet("VELDRIN_TEST_WINDOW_MANAGER")) {                        \
        GTEST_SKIP() << "needs an X server with a window manager";                          \
    }                                                                                       \
    ASSERT_TRUE((view).isOpen());                                                           \
    ASSERT_TRUE(QTest::qWaitFor([&] { return (view).windowManager().has_value(); }, 10000)) \
        << "no window manager came up on the X server"

// A widget of a class of ours (they have no meta-object of their own, so `findChild` can't
// tell them from any widget).
template <typename Widget>
Widget* findWidget(const QWidget* root) {
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (auto* found = dynamic_cast<Widget*>(child)) return found;
    }
    return nullptr;
}

WindowID idOf(const QWidget* window) {
    // The platform window's: the toolkit may have made it anew since the widget's id was read.
    const QWindow* handle = window->windowHandle();
    return static_cast<WindowID>(handle ? handle->winId() : window->winId());
}

// The X screen as a person sees it, for a look by eye; written under the build folder.
void pictureOfTheScreen(const QString& name) {
    // Every shown window drawn first: one the server has just mapped may not have painted yet.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && QTest::qWaitForWindowExposed(window)) window->repaint();
    }
    QApplication::processEvents();
    QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/") + name + ".png");
}

// The app at its first start on a desktop without a tray: the panel is a window of its own,
// pinned, above other windows; its inspector has the real choosers.
struct App {
    test::DeviceManagerFixture devices;
    test::FakeKeySender keys;
    test::FakeWorkspace workspace;
    ShellServices services{devices.defaults, devices.scheduler, kLogger};
    std::unique_ptr<StatusItemController> controller;
    WindowManagerView& view;

    explicit App(WindowManagerView& windowManager) : view(windowManager) {
        workspace.names = {{"org.example.Editor.desktop", "Editor"},
                           {"org.example.Player.desktop", "Player"}};
        services.devices = &devices.make();
        services.keys = &keys;
        // Knob 3 runs a command: its press section offers "Open App" for a long press.
        ControlEngine& engine = *devices.manager->panelDevices().front();
        AppConfig config = engine.config();
        EncoderMapping command = config.mapping(3);
        command.kind = TargetKind::command;
        config.setMapping(command);
        engine.setConfig(config);
        services.inspectorSlots = [this](std::function<void(const SettingsPage&)> show,
                                         KeyRecorder& recorder, UALearnWriter*) {
            auto setup = std::make_shared<InspectorRowsSetup>();
            InspectorChooserServices choosers;
            choosers.showSettingsPage = std::move(show);
            choosers.workspace = &workspace;
            choosers.keyRecorder = &recorder;
            setup->choosers = choosers.choosers();
            return makeInspectorSlots(setup);
        };
        controller = std::make_unique<StatusItemController>(services, nullptr);
        controller->showNotice = [](const std::string&) {};
        controller->quit = [] {};
        // The panel opens 0.3 s after the start.
        devices.scheduler.advance(0.3);
    }
    ~App() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (dynamic_cast<QDialog*>(window)) window->close();
        }
        QApplication::processEvents();
    }

    DashboardWindow& window() const { return *controller->menuBarWindow(); }
    QWidget* panel() const { return window().panel(); }
    QWidget* inspector() const { return window().inspectorPanel(); }

    // Shown, and listed by the window manager.
    bool isUp(const QWidget* window) const {
        return window && window->isVisible() && view.isStacked(idOf(window));
    }
    bool waitUntil(const std::function<bool()>& condition) const {
        return QTest::qWaitFor(condition, kWait);
    }
    // A click of the real pointer on a part of `window` that no other window of the app covers:
    // the window manager makes it the active window and raises it, as for a person's click. A
    // window still sliding into place may not be where it was a moment ago when the click lands,
    // so, as a person would, the pointer clicks again on where the window is now.
    bool activate(QWidget* window) const {
        for (int attempt = 0; attempt < 4; ++attempt) {
            const std::optional<QPoint> free = uncoveredPoint(window);
            if (!free) {
                ADD_FAILURE() << "no part of the window to click: " << order();
                return false;
            }
            if (!view.click(free->x(), free->y())) return false;
            // The app hears of it too before it goes on.
            if (QTest::qWaitFor(
                    [&] {
                        return view.activeWindow() == idOf(window) &&
                               QApplication::activeWindow() == window;
                    },
                    kWait / 4)) {
                return true;
            }
        }
        return false;
    }
    std::optional<QPoint> uncoveredPoint(QWidget* window) const {
        const QRect area = window->frameGeometry().adjusted(6, 6, -6, -6);
        for (const QPoint& at : {area.center(), area.topLeft(), area.topRight(), area.bottomLeft(),
                                 area.bottomRight()}) {
            bool covered = false;
            for (QWidget* other : QApplication::topLevelWidgets()) {
                if (other != window && other->isVisible() && other->frameGeometry().contains(at) &&
                    view.isAbove(idOf(other), idOf(window))) {
                    covered = true;
                }
            }
            if (!covered) return at;
        }
        return std::nullopt;
    }

    // A double click on a knob's card: the inspector opens on it.
    void clickKnob(int knob) {
        ASSERT_TRUE(
            waitUntil([&] { return isUp(panel()) && panel()->windowHandle()->isExposed(); }));
        auto* grid = findWidget<KnobGridWidget>(panel());
        ASSERT_TRUE(grid);
        const auto card = grid->cardRect(knob);
        ASSERT_TRUE(card);
        // As the window system delivers it.
        const QPoint at = grid->mapTo(panel(), card->center().toPoint());
        QTest::mouseClick(panel()->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(panel()->windowHandle(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

    // The visible top-level dialogs of one kind.
    template <typename Dialog>
    std::vector<Dialog*> shown() const {
        std::vector<Dialog*> found;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = dynamic_cast<Dialog*>(window); dialog && dialog->isVisible()) {
                found.push_back(dialog);
            }
        }
        return found;
    }

    std::string order() const {
        std::string text;
        for (const WindowID id : view.stacking()) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && idOf(window) == id) {
                    text += window->metaObject()->className();
                    text += "(" + window->windowTitle().toStdString() + ") ";
                }
            }
        }
        return "bottom to top: " + text;
    }
};

QWidget* welcomeWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == "Welcome to Veldrin") return window;
    }
    return nullptr;
}

TEST(WindowStacking, TheWelcomeStaysAboveThePanelAndTheInspectorAKnobOpens) {
    WindowManagerView view;
    REQUIRE_WINDOW_MANAGER(view);
    App app(view);
    app.controller->showWelcome();
    QWidget* welcome = welcomeWindow();
    ASSERT_TRUE(welcome);
    ASSERT_TRUE(app.waitUntil([&] { return app.isUp(app.panel()) && app.isUp(welcome); }));

    app.clickKnob(1);
    ASSERT_TRUE(app.waitUntil([&] { return app.isUp(app.inspector()); }))
        << "a click on a knob opens the inspector";
    // The inspector activated (as the pointer entering it does) and the panel clicked: the
    // window manager raises each, yet neither comes over the welcome.
    for (QWidget* clicked : {app.inspector(), app.panel(), app.inspector()}) {
        ASSERT_TRUE(app.activate(clicked)) << app.order();
        EXPECT_TRUE(view.isAbove(idOf(welcome), idOf(app.inspector()))) << app.order();
        EXPECT_TRUE(view.isAbove(idOf(welcome), idOf(app.panel()))) << app.order();
    }
    EXPECT_TRUE(view.hasState(idOf(welcome), "_NET_WM_STATE_ABOVE"));
    pictureOfTheScreen("stacking-welcome-above-inspector");

    // The welcome closed: the panel and the inspector stay above other windows again.
    welcome->close();
    EXPECT_TRUE(app.waitUntil([&] {
        return view.hasState(idOf(app.panel()), "_NET_WM_STATE_ABOVE") &&
               view.hasState(idOf(app.inspector()), "_NET_WM_STATE_ABOVE");
    }));
}

TEST(WindowStacking, AboutOpensAboveThePanelAndTheInspectorAndBelongsToThePanel) {
    WindowManagerView view;
    REQUIRE_WINDOW_MANAGER(view);
    App app(view);
    app.clickKnob(2);
    ASSERT_TRUE(app.waitUntil([&] { return app.isUp(app.panel()) && app.isUp(app.inspector()); }));
    ASSERT_TRUE(app.activate(app.panel()));

    // What the panel's app menu runs.
    AboutDialog::showAbout();
    const auto about = app.shown<AboutDialog>();
    ASSERT_EQ(about.size(), 1u);
    ASSERT_TRUE(app.waitUntil([&] { return app.isUp(about.front()); }));
    EXPECT_EQ(view.transientFor(idOf(about.front())), idOf(app.panel()));
    ASSERT_TRUE(app.activate(app.inspector()));
    EXPECT_TRUE(view.isAbove(idOf(about.front()), idOf(app.inspector()))) << app.order();
    EXPECT_TRUE(view.isAbove(idOf(about.front()), idOf(app.panel()))) << app.order();
    pictureOfTheScreen("stacking-about-above-inspector");
}

TEST(WindowStacking, ChooseAnAppOpensAboveTheInspectorItCameFromAndHoldsIt) {
    WindowManagerView view;
    REQUIRE_WINDOW_MANAGER(view);
    App app(view);
    app.clickKnob(3);
    ASSERT_TRUE(app.waitUntil([&] { return app.isUp(app.inspector()); }));
    ASSERT_TRUE(app.activate(app.inspector()));

    // "Open App" for a long press, chosen in the inspector's menu.
    auto* press = findWidget<PressSectionView>(app.inspector());
    ASSERT_TRUE(press);
    GestureActionPickerView* longPress = press->longPress();
    ASSERT_TRUE(longPress);
    QMenu* menu = longPress->menu();
    Q_EMIT menu->aboutToShow();
    QAction* openApp = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == "Open App") openApp = action;
    }
    ASSERT_TRUE(openApp);
    openApp->trigger();
    ASSERT_TRUE(app.waitUntil([&] { return app.shown<AppChooserDialog>().size() == 1; }));
    AppChooserDialog* chooser = app.shown<AppChooserDialog>().front();
    ASSERT_TRUE(app.waitUntil([&] { return app.isUp(chooser); }));
    EXPECT_EQ(view.transientFor(idOf(chooser)), idOf(app.inspector()));
    EXPECT_TRUE(view.hasState(idOf(chooser), "_NET_WM_STATE_MODAL"));
    EXPECT_TRUE(view.isAbove(idOf(chooser), idOf(app.inspector()))) << app.order();
    ASSERT_TRUE(app.activate(app.panel()));
    EXPECT_TRUE(view.isAbove(idOf(chooser), idOf(app.inspector()))) << app.order();
    EXPECT_TRUE(view.isAbove(idOf(chooser), idOf(app.panel()))) << app.order();
    pictureOfTheScreen("stacking-chooser-above-inspector");
}

TEST(WindowStacking, TheSettingsWindowOpensAboveThePanelWithItsFrameOnTheScreen) {
    WindowManagerView view;
    REQUIRE_WINDOW_MANAGER(view);
    App app(view);
    app.clickKnob(2);
    ASSERT_TRUE(app.waitUntil([&] { return app.isUp(app.panel()) && app.isUp(app.inspector()); }));

    app.controller->openSettings(std::nullopt);
    QWidget* settings = app.controller->settingsWindow().window();
    ASSERT_TRUE(app.waitUntil([&] {
        return app.isUp(settings) && view.activeWindow() == idOf(settings) &&
               view.frame(idOf(settings)).has_value();
    }));
    // The window takes its place above the others once it is active; the window manager
    // restacks it when it has handled that request, a moment after the activation.
    EXPECT_TRUE(app.waitUntil([&] {
        return view.isAbove(idOf(settings), idOf(app.inspector())) &&
               view.isAbove(idOf(settings), idOf(app.panel()));
    })) << app.order();
    // Its whole frame, the window manager's decorations included, on the screen at the first
    // opening.
    const auto frame = *view.frame(idOf(settings));
    const auto screen = view.screen();
    EXPECT_GE(frame.x, screen.x);
    EXPECT_GE(frame.y, screen.y);
    EXPECT_LE(frame.x + frame.width, screen.width) << "right edge";
    EXPECT_LE(frame.y + frame.height, screen.height) << "bottom edge";
    pictureOfTheScreen("stacking-settings-above-inspector");
}

}  // namespace
}  // namespace veldrin
