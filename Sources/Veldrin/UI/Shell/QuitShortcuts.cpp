#include "Veldrin/UI/Shell/QuitShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <algorithm>

namespace veldrin {

namespace {

const QKeySequence kQuitKeys(Qt::CTRL | Qt::Key_Q);

// Menus, tooltips and the like handle their keys themselves.
bool isOrdinaryWindow(const QWidget* widget) {
    if (!widget->isWindow()) return false;
    const Qt::WindowType type = widget->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
           type != Qt::Desktop;
}

// Whether a shortcut or an action of `window` itself (not of a window inside it) already
// answers the Quit keys.
bool answersQuitKeys(const QWidget* window) {
    const auto shortcuts = window->findChildren<QShortcut*>();
    const bool byShortcut = std::any_of(shortcuts.begin(), shortcuts.end(), [&](QShortcut* s) {
        const auto* owner = qobject_cast<QWidget*>(s->parent());
        return owner && owner->window() == window && s->keys().contains(kQuitKeys);
    });
    if (byShortcut) return true;
    const auto actions = window->actions();
    return std::any_of(actions.begin(), actions.end(),
                       [](const QAction* a) { return a->shortcuts().contains(kQuitKeys); });
}

}  // namespace

QuitShortcuts::QuitShortcuts(std::function<void()> quit) : quit_(std::move(quit)) {
    qApp->installEventFilter(this);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) cover(window);
    }
}

QuitShortcuts::~QuitShortcuts() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool QuitShortcuts::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show) {
        cover(widget);
    } else if (event->type() == QEvent::ParentChange && !widget->isWindow()) {
        // Shown on its own before it was put into a window: the window answers for it.
        for (QShortcut* shortcut :
             widget->findChildren<QShortcut*>(kObjectName, Qt::FindDirectChildrenOnly)) {
            delete shortcut;
        }
    }
    return QObject::eventFilter(watched, event);
}

void QuitShortcuts::cover(QWidget* window) {
    if (!isOrdinaryWindow(window) || answersQuitKeys(window)) return;
    // A tool window shares its parent window's shortcuts.
    const QWidget* parent = window->parentWidget();
    if (window->windowType() == Qt::Tool && parent && answersQuitKeys(parent->window())) return;
    auto* shortcut = new QShortcut(kQuitKeys, window);
    shortcut->setObjectName(kObjectName);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
        if (quit_) quit_();
    });
}

}  // namespace veldrin
