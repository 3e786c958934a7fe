#include "Veldrin/UI/Dashboard/DashboardWindow.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include "Platform/SpinEventLoop.h"
#include "Support/InMemoryStore.h"
#include "Veldrin/UI/Dashboard/DashboardPanel.h"
#include "Veldrin/UI/Dashboard/PanelBackground.h"
#include "Veldrin/UI/Models/Dashboard/FaceZoom.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"

namespace veldrin {
namespace {

// A placeholder content: the draggable background with a title on it.
QWidget* placeholder(const QString& title, PanelState& state, QSize size) {
    auto* background = new PanelBackground;
    background->pinOnDrag(state);
    background->setMinimumSize(size);
    auto* layout = new QVBoxLayout(background);
    auto* label = new QLabel(title);
    layout->addWidget(label, 0, Qt::AlignTop | Qt::AlignHCenter);
    return background;
}

struct WindowFixture {
    test::InMemoryStore defaults;
    std::optional<std::string> name;
    PanelState state;
    KnobSelection selection;
    FaceZoom zoom{defaults};
    bool shifted = false;
    int recordingStops = 0;
    std::vector<bool> visibility;
    std::unique_ptr<DashboardWindow> window;

    explicit WindowFixture(std::optional<std::string> shortName = std::nullopt,
                           std::optional<std::string> savedCorner = std::nullopt,
                           QWidget* menuBar = nullptr)
        : name(storeCorner(shortName, savedCorner)),
          state(defaults, shortName),
          selection(defaults, shortName) {
        DashboardWindow::Setup setup;
        setup.role = shortName ? DashboardWindow::Role::device : DashboardWindow::Role::menuBar;
        setup.shortName = shortName.value_or("");
        setup.hasFace = true;
        setup.defaults = &defaults;
        setup.panelState = &state;
        setup.selection = &selection;
        setup.faceZoom = &zoom;
        setup.dashboard = placeholder("Dashboard", state, {400, 300});
        setup.dashboard->setObjectName("dashboard");
        setup.inspector = placeholder("Inspector", state, {340, 300});
        setup.menuBar = menuBar;
        setup.isShifted = [this] { return shifted; };
        setup.stopKeyRecording = [this] { ++recordingStops; };
        setup.reduceMotion = [] { return false; };
        window = std::make_unique<DashboardWindow>(std::move(setup));
        window->onVisibilityChange = [this](bool shown) { visibility.push_back(shown); };
    }

    std::optional<std::string> storeCorner(const std::optional<std::string>& shortName,
                                           const std::optional<std::string>& corner) {
        if (shortName && corner) defaults.setString("window." + *shortName + ".topLeft", *corner);
        return shortName;
    }

    QRect frame() const { return window->panel()->geometry(); }
    // Animations run in real time, 0.2 s at most.
    void settle() {
        test::spinUntil([&] { return !window->isAnimating(); }, 2000);
    }
};

QRect available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

void savePicture(const QString& file, const std::vector<QWidget*>& windows) {
    QRect bounds;
    for (QWidget* w : windows) bounds |= w->geometry();
    QImage image(bounds.size(), QImage::Format_ARGB32);
    image.fill(QColor(200, 205, 215));
    QPainter painter(&image);
    for (QWidget* w : windows)
        painter.drawPixmap(w->geometry().topLeft() - bounds.topLeft(), w->grab());
    painter.end();
    QDir().mkpath(VELDRIN_TEST_OUTPUT_DIR);
    image.save(QString(VELDRIN_TEST_OUTPUT_DIR) + "/" + file);
}

TEST(DashboardWindow, MenuBarPanelWithoutATrayGoesTopRightAndClosesOnEsc) {
    WindowFixture f;
    f.state.contentSize = {400, 300};
    f.window->show();
    f.settle();
    EXPECT_TRUE(f.window->isShown());
    EXPECT_EQ(f.frame(), QRect(available().right() + 1 - 400 - 8, available().top() + 4, 400, 300));
    EXPECT_EQ(f.visibility, std::vector<bool>{true});

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(f.window->panel(), &esc);
    EXPECT_TRUE(f.window->isClosing());
    f.settle();
    EXPECT_FALSE(f.window->panel()->isVisible());
    EXPECT_EQ(f.visibility, (std::vector<bool>{true, false}));
    // Back at its resting frame, ready for the next show.
    EXPECT_EQ(f.frame().topLeft(),
              QPoint(available().right() + 1 - 400 - 8, available().top() + 4));
    EXPECT_GE(f.recordingStops, 1);
}

TEST(DashboardWindow, APinnedPanelStaysOnEscAndFloats) {
    WindowFixture f;
    f.state.contentSize = {400, 300};
    f.state.setPinned(true);
    f.window->show();
    f.settle();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(f.window->panel(), &esc);
    f.settle();
    EXPECT_TRUE(f.window->isShown());
    EXPECT_TRUE(f.window->panel()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// The panel without a tray carries the app's menu bar above the dashboard: the window is the
// size the dashboard asks for (it changes with the face's zoom) with the bar's height on top,
// so nothing of the dashboard is cut off.
TEST(DashboardWindow, APanelWithAMenuBarShowsTheWholeDashboardAtEverySize) {
    auto* bar = new QMenuBar;
    bar->addMenu(QStringLiteral("Veldrin"));
    WindowFixture f(std::nullopt, std::nullopt, bar);
    f.state.setPinned(true);
    f.state.contentSize = {400, 300};
    f.window->show();
    f.settle();
    const QWidget* dashboard = f.window->panel()->findChild<QWidget*>("dashboard");
    ASSERT_NE(dashboard, nullptr);
    for (const QSize size : {QSize(400, 300), QSize(480, 460), QSize(420, 330)}) {
        f.state.contentSize = {double(size.width()), double(size.height())};
        QApplication::processEvents();
        const std::string name = std::to_string(size.width()) + "x" + std::to_string(size.height());
        EXPECT_EQ(f.frame().size(), QSize(size.width(), size.height() + bar->height())) << name;
        EXPECT_EQ(dashboard->size(), size) << name;
        EXPECT_EQ(dashboard->mapTo(f.window->panel(), QPoint(0, 0)), QPoint(0, bar->height()));
    }
}

TEST(DashboardWindow, ShowDuringTheHideKeepsThePanel) {
    WindowFixture f;
    f.state.contentSize = {400, 300};
    f.window->show();
    f.settle();
    f.window->hide();
    test::spinUntil([] { return false; }, 50);
    f.window->show();
    f.settle();
    EXPECT_TRUE(f.window->panel()->isVisible());
    EXPECT_EQ(f.visibility, (std::vector<bool>{true, true})) << "no hide completion ran";
}

TEST(DashboardWindow, DraggingTheBackgroundPinsAndMovesThePanel) {
    WindowFixture f;
    f.state.contentSize = {400, 300};
    f.window->show();
    f.settle();
    const QRect before = f.frame();
    QWidget* background = f.window->panel()->content();
    auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        const QPoint local = background->mapFromGlobal(global);
        QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(background, &event);
    };
    const QPoint start = before.topLeft() + QPoint(50, 50);
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, start + QPoint(3, 0), Qt::LeftButton);
    EXPECT_EQ(f.frame(), before) << "3 points move nothing";
    EXPECT_FALSE(*f.state.isPinned());
    send(QEvent::MouseMove, start + QPoint(-40, 20), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + QPoint(-40, 20), Qt::NoButton);
    EXPECT_EQ(f.frame().topLeft(), before.topLeft() + QPoint(-40, 20));
    EXPECT_TRUE(*f.state.isPinned());
    EXPECT_EQ(f.defaults.boolValue("dashboard.pinned"), true);
    EXPECT_TRUE(f.window->panel()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(DashboardWindow, InspectorOpensBesideThePanelOnTheSideWithRoom) {
    struct Case {
        const char* name;
        int panelX;
        bool onLeft;
        const char* picture;
    };
    const Case cases[] = {{"room on the right", 20, false, "panel-inspector-right.png"},
                          {"no room on the right", 380, true, "panel-inspector-left.png"}};
    for (const Case& c : cases) {
        WindowFixture f;
        f.state.contentSize = {400, 300};
        f.state.setPinned(true);
        f.window->show();
        f.settle();
        f.window->panel()->move(c.panelX, 60);
        f.state.setInspector(true);
        f.settle();
        const QRect panel = f.frame();
        const QRect inspector = f.window->inspectorPanel()->geometry();
        EXPECT_TRUE(f.window->inspectorPanel()->isVisible()) << c.name;
        EXPECT_EQ(inspector.width(), 340) << c.name;
        EXPECT_EQ(inspector.top(), panel.top()) << c.name;
        const int expectedX = c.onLeft ? panel.left() - 8 - 340 : panel.right() + 1 + 8;
        EXPECT_EQ(inspector.left(), expectedX) << c.name;
        // The inspector moves with the panel.
        f.window->panel()->move(panel.topLeft() + QPoint(0, 10));
        EXPECT_EQ(f.window->inspectorPanel()->geometry().top(), panel.top() + 10) << c.name;
        savePicture(c.picture, {f.window->panel(), f.window->inspectorPanel()});
        const int stopsBefore = f.recordingStops;
        f.state.setInspector(false);
        f.settle();
        EXPECT_FALSE(f.window->inspectorPanel()->isVisible()) << c.name;
        EXPECT_GT(f.recordingStops, stopsBefore)
            << c.name << ": hiding the inspector ends a recording";
        EXPECT_FALSE(*f.state.isInspectorOnScreen) << c.name;
    }
}

// A controller window with no room on either side for its inspector: opened, it moves the
// least that gives the inspector room beside it, so the inspector covers none of it and stays on
// the screen; where the screen is too narrow for both, the inspector still stays on the screen.
TEST(DashboardWindow, ControllerWindowMakesRoomForItsInspectorOnTheScreen) {
    struct Case {
        const char* name;
        double width;
        int x;
        bool besidePanel;
        const char* picture;
    };
    const QRect screen = available();
    // 356 beside the window is what the inspector needs (8 + 340 + 8).
    const Case cases[] = {
        // At x = 310 with 300 to the right: the inspector goes left, and the window moves 46
        // right for it.
        {"room on neither side", double(screen.width() - 310 - 300), screen.left() + 310, true,
         "controller-inspector-room-made.png"},
        {"screen too narrow for both", double(screen.width() - 100), screen.left() + 50, false,
         "controller-inspector-narrow-screen.png"},
    };
    for (const Case& c : cases) {
        WindowFixture f("Twister");
        f.state.contentSize = {c.width, 300};
        f.window->show();
        f.settle();
        f.window->panel()->move(c.x, 120);
        f.settle();
        const QRect before = f.frame();
        f.state.setInspector(true);
        f.settle();
        const QRect panel = f.frame();
        const QRect inspector = f.window->inspectorPanel()->geometry();
        ASSERT_TRUE(f.window->inspectorPanel()->isVisible()) << c.name;
        EXPECT_TRUE(screen.contains(inspector))
            << c.name << ": inspector " << inspector.left() << "–" << inspector.right();
        EXPECT_TRUE(screen.contains(panel)) << c.name;
        EXPECT_EQ(inspector.top(), panel.top()) << c.name;
        if (c.besidePanel) {
            EXPECT_FALSE(inspector.intersects(panel))
                << c.name << ": panel " << panel.left() << "–" << panel.right() << ", inspector "
                << inspector.left() << "–" << inspector.right();
            EXPECT_EQ(inspector.left(), screen.left() + 8) << c.name;
            EXPECT_EQ(panel.left(), inspector.right() + 1 + 8) << c.name;
            // Where it was moved to is where it opens next time.
            EXPECT_EQ(f.defaults.stringValue("window.Twister.topLeft"),
                      PanelGeometry::pointText(
                          {double(panel.left()),
                           double(QGuiApplication::primaryScreen()->geometry().bottom() + 1 -
                                  panel.top())}))
                << c.name;
        } else {
            EXPECT_EQ(panel, before) << c.name << ": no room to make, the window stays";
        }
        savePicture(c.picture, {f.window->panel(), f.window->inspectorPanel()});
    }
}

TEST(DashboardWindow, ControllerWindowHidesOnCloseAndRemembersItsCorner) {
    WindowFixture f("Twister");
    f.state.contentSize = {400, 300};
    f.window->show();
    f.settle();
    EXPECT_FALSE(f.window->panel()->windowFlags().testFlag(Qt::FramelessWindowHint));
    const QRect placed = f.frame();
    EXPECT_EQ(placed.left(), available().center().x() + 1 - 200);

    f.window->panel()->move(100, 120);
    const QRect moved = f.frame();
    const auto stored = f.defaults.stringValue("window.Twister.topLeft");
    ASSERT_TRUE(stored);
    const int bottom = QGuiApplication::primaryScreen()->geometry().height();
    EXPECT_EQ(*stored, "{" + std::to_string(moved.left()) + ", " +
                           std::to_string(bottom - moved.top()) + "}");

    f.window->panel()->close();
    f.settle();
    EXPECT_FALSE(f.window->panel()->isVisible());
    f.window->panel()->move(300, 300);
    EXPECT_EQ(f.defaults.stringValue("window.Twister.topLeft"), stored) << "hidden: not stored";

    // A new window of the same controller opens where the last one was left.
    WindowFixture again("Twister", *stored);
    again.state.contentSize = {400, 300};
    again.window->show();
    again.settle();
    EXPECT_EQ(again.frame().topLeft(), moved.topLeft());
}

TEST(DashboardWindow, EditOpensTheInspectorOnAControlAndIgnoresOtherNumbers) {
    WindowFixture f;
    f.shifted = true;
    f.window->edit(300);
    EXPECT_EQ(*f.selection.bank(), 2);
    EXPECT_EQ(*f.selection.knob(), 12);
    EXPECT_TRUE(*f.selection.editsShift());
    EXPECT_TRUE(*f.state.showInspector);

    f.shifted = false;
    f.window->edit(70);
    EXPECT_EQ(*f.selection.bank(), 0);
    EXPECT_EQ(*f.selection.knob(), 22);
    EXPECT_FALSE(*f.selection.editsShift());
    for (std::int64_t bad : {std::int64_t{-1}, std::int64_t{512}}) {
        f.window->edit(bad);
        EXPECT_EQ(*f.selection.knob(), 22) << bad;
    }
}

}  // namespace
}  // namespace veldrin

namespace veldrin {
namespace {

TEST(DashboardWindow, FocusMovingToAnotherWindowClosesOnlyAnUnpinnedPanel) {
    for (bool pinned : {false, true}) {
        WindowFixture f;
        f.state.contentSize = {400, 300};
        f.state.setPinned(pinned);
        f.window->show();
        f.settle();
        const auto before = std::chrono::steady_clock::now();
        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        test::spinUntil([&] { return f.window->isClosing() || !f.window->isShown(); },
                        pinned ? 50 : 500);
        f.settle();
        EXPECT_EQ(f.window->panel()->isVisible(), pinned) << "pinned " << pinned;
        EXPECT_EQ(f.window->lastAutoClose() >= before, !pinned) << "pinned " << pinned;
    }
}

TEST(DashboardPanel, TextFieldsTakeFocusOnlyFromTheUser) {
    auto* content = new QWidget;
    auto* field = new QLineEdit(content);
    auto* other = new QPushButton("Other", content);
    other->move(0, 40);
    DashboardPanel panel(content, false, false);
    panel.resize(200, 100);
    panel.show();
    panel.activateWindow();
    test::spinUntil([&] { return panel.isActiveWindow(); }, 500);
    ASSERT_TRUE(panel.isActiveWindow());

    field->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(field->hasFocus()) << "a panel opening";
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_TRUE(field->hasFocus()) << "a click on the field";
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_FALSE(field->hasFocus()) << "a click elsewhere ends the edit";
    QTest::keyClick(&panel, Qt::Key_Shift);
    field->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(field->hasFocus()) << "Tab right after a key press";
}

}  // namespace
}  // namespace veldrin
