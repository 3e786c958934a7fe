#include "Veldrin/UI/Common/WindowLayers.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace veldrin {

namespace {

// Changes only the flag, on the platform window too: a shown window stays shown where it is
// (setting a widget's window flags would hide it).
void setAbove(QWidget* window, bool above) {
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == above) return;
    window->overrideWindowFlags(window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, above));
    if (QWindow* handle = window->windowHandle()) handle->setFlag(Qt::WindowStaysOnTopHint, above);
}

void prune(std::vector<QPointer<QWidget>>& windows) {
    windows.erase(std::remove(windows.begin(), windows.end(), nullptr), windows.end());
}

bool contains(const std::vector<QPointer<QWidget>>& windows, const QWidget* window) {
    return std::any_of(windows.begin(), windows.end(),
                       [&](const QPointer<QWidget>& w) { return w == window; });
}

}  // namespace

WindowLayers& WindowLayers::instance() {
    static QPointer<WindowLayers> layers;
    if (!layers) layers = new WindowLayers;
    return *layers;
}

WindowLayers::WindowLayers() : QObject(QCoreApplication::instance()) {
    qApp->installEventFilter(this);
}

bool WindowLayers::isDialog(const QWidget* widget) {
    return widget->isWindow() && widget->windowType() == Qt::Dialog;
}

void WindowLayers::setFloating(QWidget* window, bool floats) {
    prune(floating_);
    if (floats == contains(floating_, window)) return;
    if (floats) {
        floating_.emplace_back(window);
    } else {
        floating_.erase(std::remove(floating_.begin(), floating_.end(), window), floating_.end());
        setAbove(window, false);
    }
    apply();
}

bool WindowLayers::floats(const QWidget* window) const {
    return contains(floating_, window);
}

bool WindowLayers::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (type == QEvent::Show && isDialog(widget)) {
            dialogShown(widget);
        } else if (contains(floating_, widget) || contains(dialogs_, widget)) {
            apply();
        }
    }
    return QObject::eventFilter(watched, event);
}

// Before the window manager sees the dialog: its owner and its place are set before it maps.
void WindowLayers::dialogShown(QWidget* dialog) {
    if (!contains(dialogs_, dialog)) dialogs_.emplace_back(dialog);
    QWindow* handle = dialog->windowHandle();
    const QWidget* active = QApplication::activeWindow();
    if (handle && !dialog->parentWidget() && active && active != dialog && active->windowHandle() &&
        active->windowHandle() != handle) {
        handle->setTransientParent(active->windowHandle());
    }
    apply();
}

void WindowLayers::apply() {
    prune(floating_);
    prune(dialogs_);
    const auto shown = [](const QPointer<QWidget>& w) { return w->isVisible(); };
    const bool dialogShown = std::any_of(dialogs_.begin(), dialogs_.end(), shown);
    const bool floatingShown = std::any_of(floating_.begin(), floating_.end(), shown);
    for (const QPointer<QWidget>& window : floating_) setAbove(window, !dialogShown);
    for (const QPointer<QWidget>& dialog : dialogs_) setAbove(dialog, floatingShown);
    // Hidden dialogs are let go; one shown again is taken up again.
    dialogs_.erase(std::remove_if(dialogs_.begin(), dialogs_.end(),
                                  [](const QPointer<QWidget>& w) { return !w->isVisible(); }),
                   dialogs_.end());
}

}  // namespace veldrin
