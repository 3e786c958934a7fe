#include "Veldrin/UI/Dashboard/DashboardWindow.h"

#include <QApplication>
#include <QEasingCurve>
#include <QEvent>
#include <QGuiApplication>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

#include "Veldrin/UI/Common/WindowLayers.h"
#include "Veldrin/UI/Dashboard/DashboardPanel.h"
#include "Veldrin/UI/Models/Dashboard/FaceZoom.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

using namespace PanelGeometry;

namespace {

QEasingCurve curveOf(Easing easing) {
    return easing == Easing::easeIn ? QEasingCurve::InCubic : QEasingCurve::OutCubic;
}

// Runs a frame-and-fade animation of `window`; `finished` runs when it ends on its own.
QParallelAnimationGroup* animate(QWidget* window, const QRect& to, double alpha, double seconds,
                                 Easing easing, std::function<void()> finished = {}) {
    auto* group = new QParallelAnimationGroup(window);
    const int ms = static_cast<int>(seconds * 1000);
    auto* frame = new QPropertyAnimation(window, "geometry", group);
    frame->setEndValue(to);
    frame->setDuration(ms);
    frame->setEasingCurve(curveOf(easing));
    auto* fade = new QPropertyAnimation(window, "windowOpacity", group);
    fade->setEndValue(alpha);
    fade->setDuration(ms);
    fade->setEasingCurve(curveOf(easing));
    group->addAnimation(frame);
    group->addAnimation(fade);
    if (finished) QObject::connect(group, &QAbstractAnimation::finished, window, finished);
    group->start(QAbstractAnimation::DeleteWhenStopped);
    return group;
}

void stop(QPointer<QParallelAnimationGroup>& animation) {
    if (animation) animation->stop();
    animation.clear();
}

}  // namespace

DashboardWindow::DashboardWindow(Setup setup) : setup_(std::move(setup)) {
    const bool isDevice = setup_.role == Role::device;
    QWidget* content = setup_.dashboard;
    if (setup_.menuBar) {
        content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setMenuBar(setup_.menuBar);
        layout->addWidget(setup_.dashboard);
    }
    panel_ = new DashboardPanel(content, isDevice, isDevice && setup_.hasFace);
    inspectorPanel_ = new DashboardPanel(setup_.inspector, false, false, panel_);
    inspectorPanel_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    inspectorPanel_->activatesOnHover = true;
    inspectorPanel_->resize(static_cast<int>(kInspectorWidth),
                            static_cast<int>(kInspectorMaxHeight));
    if (!isDevice)
        panel_->setWindowTitle(QString());
    else
        panel_->setWindowTitle(QString::fromStdString(setup_.shortName));
    panel_->installEventFilter(this);
    inspectorPanel_->installEventFilter(this);

    PanelState& state = *setup_.panelState;
    panel_->onCancel = [this] {
        if (!*setup_.panelState->isPinned()) hide();
    };
    panel_->onCloseRequest = [this] { hide(); };
    inspectorPanel_->onCancel = [this] { setup_.panelState->setInspector(false); };
    state.closeWindow = [this] { hide(); };

    liveResizeEnd_.setSingleShot(true);
    liveResizeEnd_.setInterval(250);
    connect(&liveResizeEnd_, &QTimer::timeout, this, [this] { liveResizeEnded(); });

    applyLevel(*state.isPinned(), *state.keepsOnTop());
    subscriptions_.push_back(state.isPinned().changed.connect(
        [this](bool pinned) { applyLevel(pinned, *setup_.panelState->keepsOnTop()); }));
    subscriptions_.push_back(state.keepsOnTop().changed.connect([this](bool) {
        // On the next turn, so that the stored value is the new one.
        QTimer::singleShot(0, this, [this] {
            applyLevel(*setup_.panelState->isPinned(), *setup_.panelState->keepsOnTop());
        });
    }));
    fit(state.contentSize->width, state.contentSize->height);
    subscriptions_.push_back(state.contentSize.changed.connect(
        [this](const PanelState::Size& size) { fit(size.width, size.height); }));
    subscriptions_.push_back(state.showInspector.changed.connect([this](bool show) {
        // A key recording in the inspector ends with it.
        if (!show && setup_.stopKeyRecording) setup_.stopKeyRecording();
        if (!isShown()) return;
        if (show)
            showInspectorPanel(true);
        else
            hideInspectorPanel(true);
    }));

    qtConnections_.push_back(connect(qApp, &QGuiApplication::applicationStateChanged, this,
                                     [this](Qt::ApplicationState appState) {
                                         if (appState != Qt::ApplicationActive &&
                                             watchesOutsideClicks_) {
                                             autoClose();
                                         }
                                     }));
}

DashboardWindow::~DashboardWindow() {
    for (const auto& c : qtConnections_) disconnect(c);
    if (setup_.panelState) setup_.panelState->closeWindow = nullptr;
    delete panel_;  // the inspector panel is its child
}

// Coordinates.

double DashboardWindow::primaryHeight() const {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return 0;
    return primary->geometry().y() + primary->geometry().height();
}

Rect DashboardWindow::toDesktop(const QRect& rect) const {
    return flipped(
        {double(rect.x()), double(rect.y()), double(rect.width()), double(rect.height())},
        primaryHeight());
}

QRect DashboardWindow::toQt(const Rect& rect) const {
    const Rect r = flipped(rect, primaryHeight());
    return QRect(qRound(r.x), qRound(r.y), qRound(r.width), qRound(r.height));
}

Rect DashboardWindow::visibleFrameOf(const QWidget* window) const {
    const QScreen* screen = window && window->isVisible() ? window->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? toDesktop(screen->availableGeometry()) : Rect{};
}

std::vector<Rect> DashboardWindow::screenFrames() const {
    std::vector<Rect> frames;
    for (const QScreen* screen : QGuiApplication::screens()) {
        frames.push_back(toDesktop(screen->geometry()));
    }
    return frames;
}

std::vector<Rect> DashboardWindow::visibleFrames() const {
    std::vector<Rect> frames;
    for (const QScreen* screen : QGuiApplication::screens()) {
        frames.push_back(toDesktop(screen->availableGeometry()));
    }
    return frames;
}

Rect DashboardWindow::panelFrame() const {
    return toDesktop(panel_->geometry());
}

Rect DashboardWindow::settledPanelFrame() const {
    if (panelAnimation_) {
        for (int i = 0; i < panelAnimation_->animationCount(); ++i) {
            const auto* frame = qobject_cast<QPropertyAnimation*>(panelAnimation_->animationAt(i));
            if (frame && frame->propertyName() == "geometry") {
                return toDesktop(frame->endValue().toRect());
            }
        }
    }
    return panelFrame();
}

void DashboardWindow::keepPanelOnScreen() {
    const Rect frame = panelFrame();
    const auto visible = mostOverlapping(frame, visibleFrames());
    if (!visible) return;
    const Rect inside = keptInside(frame, *visible);
    if (inside == frame) return;
    setPanelFrame(inside);
    anchorTop_ = inside.maxY();
}

void DashboardWindow::setPanelFrame(const Rect& frame) {
    const QRect qt = toQt(frame);
    lastSetSize_ = qt.size();
    panel_->setGeometry(qt);
}

// Placement.

void DashboardWindow::positionUnderTray() {
    std::optional<TrayIcon> tray;
    Rect visible = visibleFrameOf(nullptr);
    if (setup_.trayIcon) {
        if (auto icon = setup_.trayIcon()) {
            if (const QScreen* screen = QGuiApplication::screenAt(icon->center())) {
                tray = TrayIcon{toDesktop(*icon), toDesktop(screen->geometry())};
                visible = toDesktop(screen->availableGeometry());
            }
        }
    }
    const Placement placed = underTray(panelFrame().size(), tray, visible);
    anchorTop_ = placed.anchorTop;
    setPanelFrame(placed.frame);
}

void DashboardWindow::placeDeviceWindow() {
    const auto saved = setup_.defaults->stringValue(topLeftKey(setup_.shortName));
    const Placement placed =
        deviceWindow(panelFrame().size(), visibleFrameOf(nullptr), saved, visibleFrames());
    anchorTop_ = placed.anchorTop;
    setPanelFrame(placed.frame);
}

void DashboardWindow::applyLevel(bool pinned, bool keepsOnTop) {
    const WindowLevel level = windowLevel(setup_.role == Role::device, keepsOnTop, pinned);
    // Above other windows, unless one of the app's dialogs is shown: that stays above them.
    const bool onTop = level != WindowLevel::normal;
    WindowLayers::instance().setFloating(panel_, onTop);
    WindowLayers::instance().setFloating(inspectorPanel_, onTop);
    updateOutsideClickWatch();
}

Size DashboardWindow::frameSize(Size content) const {
    if (!setup_.menuBar || content.width <= 0 || content.height <= 0) return content;
    // As the layout places the bar: its height at the window's width, which may wrap it.
    const int width = static_cast<int>(std::ceil(content.width));
    int barHeight = setup_.menuBar->heightForWidth(width);
    if (barHeight < 0) barHeight = setup_.menuBar->sizeHint().height();
    return {content.width, content.height + barHeight};
}

void DashboardWindow::fit(double width, double height) {
    if (liveResizeEnd_.isActive()) return;
    if (auto frame = PanelGeometry::fit(frameSize({width, height}), anchorTop_, panelFrame(),
                                        visibleFrameOf(panel_))) {
        setPanelFrame(*frame);
    }
}

// Showing and hiding.

void DashboardWindow::show() {
    PanelState& state = *setup_.panelState;
    Size size{state.contentSize->width, state.contentSize->height};
    if (size.width <= 0) {
        const QSize hint = setup_.dashboard->sizeHint();
        size = {double(hint.width()), double(hint.height())};
    }
    size = frameSize(size);
    if (size.width > 0 && size.height > 0) {
        const Rect frame = panelFrame();
        setPanelFrame({frame.x, frame.maxY() - size.height, size.width, size.height});
    }
    const bool keepsFrame = anchorTop_ && isOnScreen(panelFrame(), screenFrames());
    const bool isMenuBar = setup_.role == Role::menuBar;
    if (isMenuBar && (!*state.isPinned() || !keepsFrame)) {
        positionUnderTray();
    } else if (!keepsFrame) {
        placeDeviceWindow();
    } else {
        keepPanelOnScreen();
    }
    if (*state.showInspector) makeRoomForInspector();
    if (onVisibilityChange) onVisibilityChange(true);
    animatePanelIn();
    if (*state.showInspector) showInspectorPanel(true);
    updateOutsideClickWatch();
}

void DashboardWindow::hide() {
    if (setup_.stopKeyRecording) setup_.stopKeyRecording();
    if (!isShown()) return;
    hideInspectorPanel(true);
    animatePanelOut();
}

bool DashboardWindow::isAnimating() const {
    return !panelAnimation_.isNull() || !inspectorAnimation_.isNull();
}

bool DashboardWindow::isShown() const {
    return panel_->isVisible() && !lifecycle_.isClosing();
}

bool DashboardWindow::isFrontmost() const {
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) return false;
    return panel_->isActiveWindow() || inspectorPanel_->isActiveWindow() ||
           WindowLayers::instance().floats(panel_);
}

void DashboardWindow::animatePanelIn() {
    const bool reduceMotion = setup_.reduceMotion && setup_.reduceMotion();
    const Animation in = lifecycle_.show(panelFrame(), panel_->isVisible(),
                                         *setup_.panelState->isPinned(), reduceMotion);
    stop(panelAnimation_);
    if (!panel_->isVisible()) {
        setPanelFrame(in.from);
        panel_->setWindowOpacity(in.fromAlpha);
        panel_->show();
    }
    panel_->raise();
    panel_->activateWindow();
    panelAnimation_ = animate(panel_, toQt(in.to), in.toAlpha, in.duration, in.easing);
}

void DashboardWindow::animatePanelOut() {
    const bool reduceMotion = setup_.reduceMotion && setup_.reduceMotion();
    Animation out;
    const std::uint64_t generation = lifecycle_.hide(panelFrame(), reduceMotion, out);
    updateOutsideClickWatch();
    stop(panelAnimation_);
    panelAnimation_ =
        animate(panel_, toQt(out.to), out.toAlpha, out.duration, out.easing, [this, generation] {
            const auto resting = lifecycle_.finishHide(generation);
            if (!resting) return;
            if (onVisibilityChange) onVisibilityChange(false);
            // Back to the resting frame while still transparent, then out: a hidden window's
            // geometry would be overwritten by the platform's last report.
            setPanelFrame(*resting);
            anchorTop_ = resting->maxY();
            panel_->hide();
            panel_->setWindowOpacity(1);
            updateOutsideClickWatch();
        });
}

// The inspector.

void DashboardWindow::placeInspector() {
    if (!inspectorPanel_->isVisible() || inspectorAnimation_) return;
    inspectorPanel_->setGeometry(
        toQt(inspectorFrame(settledPanelFrame(), visibleFrameOf(panel_)).frame));
}

// A panel with no room on either side for the inspector moves sideways to make it, as long as
// the screen is wide enough for both: the inspector would otherwise cover the panel's edge.
void DashboardWindow::makeRoomForInspector() {
    const Rect frame = panelFrame();
    const auto shift = roomForInspector(frame, visibleFrameOf(panel_));
    if (!shift) return;
    setPanelFrame({frame.x + *shift, frame.y, frame.width, frame.height});
}

void DashboardWindow::showInspectorPanel(bool animated) {
    ++inspectorGeneration_;
    // While the panel slides in, it was given its room before.
    if (!panelAnimation_) makeRoomForInspector();
    setup_.panelState->isInspectorOnScreen = true;
    // Beside where the panel comes to rest: a panel sliding in starts 8 points higher.
    const InspectorFrame target = inspectorFrame(settledPanelFrame(), visibleFrameOf(panel_));
    stop(inspectorAnimation_);
    if (!animated) {
        inspectorPanel_->setGeometry(toQt(target.frame));
        inspectorPanel_->setWindowOpacity(1);
        inspectorPanel_->show();
        inspectorPanel_->raise();
        return;
    }
    const Animation in =
        inspectorIn(target, toDesktop(inspectorPanel_->geometry()), inspectorPanel_->isVisible(),
                    inspectorPanel_->windowOpacity());
    inspectorPanel_->setGeometry(toQt(in.from));
    inspectorPanel_->setWindowOpacity(in.fromAlpha);
    inspectorPanel_->show();
    inspectorPanel_->raise();
    inspectorAnimation_ = animate(inspectorPanel_, toQt(in.to), in.toAlpha, in.duration, in.easing);
}

void DashboardWindow::hideInspectorPanel(bool animated) {
    const std::uint64_t generation = ++inspectorGeneration_;
    if (!inspectorPanel_->isVisible()) return;
    auto finish = [this, generation] {
        if (inspectorGeneration_ != generation) return;
        inspectorPanel_->hide();
        inspectorPanel_->setWindowOpacity(1);
        setup_.panelState->isInspectorOnScreen = false;
    };
    stop(inspectorAnimation_);
    if (!animated) {
        finish();
        return;
    }
    const Animation out = inspectorOut(toDesktop(inspectorPanel_->geometry()), panelFrame());
    inspectorAnimation_ =
        animate(inspectorPanel_, toQt(out.to), out.toAlpha, out.duration, out.easing, finish);
}

// Closing by itself.

void DashboardWindow::updateOutsideClickWatch() {
    watchesOutsideClicks_ = closesByItself(isShown(), *setup_.panelState->isPinned());
}

void DashboardWindow::focusLeftPanel() {
    const QWidget* active = QApplication::activeWindow();
    if (active == panel_ || active == inspectorPanel_) return;
    if (setup_.stopKeyRecording) setup_.stopKeyRecording();
    autoClose();
}

void DashboardWindow::autoClose() {
    if (!closesByItself(isShown(), *setup_.panelState->isPinned())) return;
    lastAutoClose_ = std::chrono::steady_clock::now();
    if (setup_.stopKeyRecording) setup_.stopKeyRecording();
    hideInspectorPanel(true);
    animatePanelOut();
}

// Moving and resizing.

bool DashboardWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate) {
        // Which window is active is known on the next turn.
        QTimer::singleShot(0, this, [this] { focusLeftPanel(); });
    } else if (watched == panel_ && event->type() == QEvent::Resize) {
        // A size the window did not set itself comes from the user dragging an edge.
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        const bool byUser =
            setup_.role == Role::device && panel_->isVisible() && size != lastSetSize_;
        if (byUser) {
            if (!liveResizeEnd_.isActive() && setup_.faceZoom && setup_.hasFace) {
                const auto drawn = setup_.faceZoom->drawn.find(setup_.shortName);
                if (drawn != setup_.faceZoom->drawn.end() && drawn->second.width > 0 &&
                    drawn->second.height > 0) {
                    const QSize old = static_cast<QResizeEvent*>(event)->oldSize();
                    resizeStart_ = ResizeStart{setup_.faceZoom->zoom(setup_.shortName),
                                               {drawn->second.width, drawn->second.height},
                                               {double(old.width()), double(old.height())}};
                }
            }
            liveResizeEnd_.start();
        }
        panelResized();
    } else if (watched == panel_ && event->type() == QEvent::Move) {
        panelMoved();
    }
    return QObject::eventFilter(watched, event);
}

void DashboardWindow::panelResized() {
    const Rect frame = panelFrame();
    if (resizeStart_ && liveResizeEnd_.isActive() && setup_.role == Role::device) {
        const double zoom = resizeZoom(*resizeStart_, frame.size());
        if (auto entry = zoomEntry(zoom, setup_.faceZoom->zoom(setup_.shortName))) {
            setup_.faceZoom->zooms.modify([&](std::map<std::string, double>& zooms) {
                if (entry->value)
                    zooms[setup_.shortName] = *entry->value;
                else
                    zooms.erase(setup_.shortName);
            });
        }
    }
    const Point origin = resizedOrigin(frame, anchorTop_, visibleFrameOf(panel_));
    if (!(origin == frame.origin())) {
        setPanelFrame({origin.x, origin.y, frame.width, frame.height});
    }
    placeInspector();
}

void DashboardWindow::panelMoved() {
    const Rect frame = panelFrame();
    anchorTop_ = frame.maxY();
    if (setup_.role == Role::device && isShown()) {
        setup_.defaults->setString(topLeftKey(setup_.shortName),
                                   pointText({frame.minX(), frame.maxY()}));
    }
    placeInspector();
}

void DashboardWindow::liveResizeEnded() {
    if (!resizeStart_) return;
    resizeStart_.reset();
    setup_.faceZoom->save();
    fit(setup_.panelState->contentSize->width, setup_.panelState->contentSize->height);
}

void DashboardWindow::edit(std::int64_t slot) {
    const auto choice = slotChoice(slot);
    if (!choice) return;  // not a control: a page may send any number
    setup_.selection->setBank(choice->bank);
    setup_.selection->setKnob(choice->knob);
    setup_.selection->setEditsShift(setup_.isShifted && setup_.isShifted());
    setup_.panelState->setInspector(true);
    if (panel_->isVisible()) {
        panel_->raise();
        panel_->activateWindow();
    }
}

}  // namespace veldrin
