#include "Veldrin/UI/Settings/SettingsWindowController.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "Veldrin/UI/Models/Settings/SettingsWindowGeometry.h"
#include "Veldrin/UI/Models/Settings/SidebarModel.h"
#include "Veldrin/UI/Settings/SettingsRootView.h"
#include "Veldrin/UI/Settings/StandInSettingsPane.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

namespace {

namespace Geometry = SettingsWindowGeometry;

Geometry::Rect toRect(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

QRect toQRect(const Geometry::Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

std::vector<Geometry::Rect> availableAreas() {
    std::vector<Geometry::Rect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.push_back(toRect(screen->availableGeometry()));
    }
    return areas;
}

}  // namespace

SettingsWindowController::SettingsWindowController(SettingsContext context,
                                                   SettingsPaneRegistry panes)
    : context_(std::move(context)), panes_(std::move(panes)) {
    context_.show = [this](const std::optional<SettingsPage>& page) { show(page); };
}

SettingsWindowController::~SettingsWindowController() {
    if (!window_) return;
    window_->removeEventFilter(this);
    if (QWindow* handle = window_->windowHandle()) handle->removeEventFilter(this);
}

void SettingsWindowController::show(const std::optional<SettingsPage>& page) {
    if (!window_) makeWindow();
    if (page) model_.setPage(*page);
    growToFit();
    if (window_->isMinimized()) {
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void SettingsWindowController::makeWindow() {
    window_ = std::make_unique<QWidget>(nullptr, Qt::Window);
    window_->setObjectName("settingsWindow");
    window_->setWindowTitle(QString::fromUtf8(kTitle));
    sidebar_ = std::make_unique<SidebarModel>(model_, context_.devices, context_.defaults);
    root_ = new SettingsRootView(
        model_, *sidebar_, [this](const SettingsPage& page) { return pane(page); }, window_.get());
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The window's least size is `growToFit`'s to set.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(root_);
    placeWindow();
    // The platform window exists from here on, so its frame margins can be asked.
    window_->winId();
    window_->installEventFilter(this);
    // Its frame is known only once the window manager has framed it: then it is checked once.
    window_->windowHandle()->installEventFilter(this);
    checksFrame_ = true;
    // More rows while shown: the window takes the new least size at once (the toolkit keeps
    // its top-left corner); the next `show` places it by the rule.
    rowsChanged_ = sidebar_->rows().changed.connect([this](const auto&) {
        if (window_->isVisible()) window_->setMinimumSize(leastSize());
    });
}

// The saved frame when it is readable and meets a screen, moved wholly onto that screen; else
// 860 × 620, centred on the main screen. The saved value comes from the defaults file, so it
// is checked, never trusted.
void SettingsWindowController::placeWindow() {
    window_->resize(kContentWidth, kContentHeight);
    if (const auto saved = context_.defaults.dataValue(kFrameKey)) {
        const QByteArray bytes(reinterpret_cast<const char*>(saved->data()),
                               static_cast<qsizetype>(saved->size()));
        const auto areas = availableAreas();
        if (window_->restoreGeometry(bytes) &&
            Geometry::meetsAnyScreen(toRect(window_->geometry()), areas)) {
            const Geometry::Rect restored = toRect(window_->geometry());
            const Geometry::Rect kept = Geometry::keptInside(restored, areas);
            if (!(kept == restored)) window_->setGeometry(toQRect(kept));
            return;
        }
        window_->resize(kContentWidth, kContentHeight);
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window_->setGeometry(toQRect(Geometry::centred({kContentWidth, kContentHeight},
                                                       toRect(screen->availableGeometry()))));
    }
}

// Content taller than the window grows it downwards, keeping its top unless it would pass the
// bottom of its screen's visible area; a window tall enough is never shrunk. The window's
// least size is set only then, so that the toolkit doesn't grow it first in its own way.
void SettingsWindowController::growToFit() {
    const QSize fitting = leastSize();
    std::optional<Geometry::Rect> visible;
    if (!QGuiApplication::screens().isEmpty()) {
        if (const QScreen* screen = window_->screen()) {
            visible = toRect(screen->availableGeometry());
        }
    }
    // The frame from the platform's own margins: before the window was first shown, the
    // widget doesn't know them yet.
    const QRect content = window_->geometry();
    const QWindow* handle = window_->windowHandle();
    const QRect frame = handle ? content.marginsAdded(handle->frameMargins()) : content;
    const auto grown = Geometry::grown(toRect(frame), toRect(content),
                                       {fitting.width(), fitting.height()}, visible);
    if (grown) window_->setGeometry(toQRect(*grown));
    window_->setMinimumSize(fitting);
}

// The content laid out at once: its least size.
QSize SettingsWindowController::leastSize() const {
    if (QLayout* layout = root_->layout()) layout->activate();
    return root_->minimumSizeHint().expandedTo(root_->minimumSize());
}

void SettingsWindowController::saveFrame() {
    if (!window_->isVisible()) return;
    const QByteArray frame = window_->saveGeometry();
    Bytes bytes(frame.begin(), frame.end());
    if (context_.defaults.dataValue(kFrameKey) == bytes) return;
    context_.defaults.setData(kFrameKey, std::move(bytes));
}

// Above other windows while active, an ordinary window otherwise. The flag is set on the
// platform window, which keeps it shown; should the system hide it anyway, it comes back
// where it was.
void SettingsWindowController::followActivation() {
    QWindow* handle = window_->windowHandle();
    if (!handle) return;
    const bool onTop = window_->isActiveWindow();
    if (handle->flags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    const bool wasVisible = window_->isVisible();
    const QRect frame = window_->geometry();
    handle->setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (wasVisible && !window_->isVisible()) {
        window_->setGeometry(frame);
        window_->show();
    }
}

// The window's whole frame on the screen: placed before it was first shown, only the content
// was known, and the window manager's decorations may reach past the screen's edge.
void SettingsWindowController::keepFrameOnScreen() {
    const QWindow* handle = window_->windowHandle();
    if (!handle) return;
    const QRect content = window_->geometry();
    const Geometry::Rect frame = toRect(content.marginsAdded(handle->frameMargins()));
    const Geometry::Rect kept = Geometry::keptInside(frame, availableAreas());
    if (kept == frame) return;
    window_->move(window_->pos() + QPoint(kept.x - frame.x, kept.y - frame.y));
}

bool SettingsWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (checksFrame_ && window_ && watched == window_->windowHandle() &&
        event->type() == QEvent::Expose && window_->windowHandle()->isExposed()) {
        checksFrame_ = false;
        keepFrameOnScreen();
    }
    if (watched == window_.get()) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
                saveFrame();
                break;
            case QEvent::ActivationChange:
                followActivation();
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

ControlEngine* SettingsWindowController::engine(const std::string& shortName) const {
    return context_.devices ? context_.devices->engineNamed(shortName) : nullptr;
}

QWidget* SettingsWindowController::pane(const SettingsPage& page) const {
    SettingsContext context = context_;
    if (const auto id = page.controllerID()) {
        context.engine = engine(*id);
        if (!context.engine) return new QWidget;
    }
    if (QWidget* view = panes_.make(context, page)) return view;
    return new StandInSettingsPane(page, context.engine);
}

}  // namespace veldrin
