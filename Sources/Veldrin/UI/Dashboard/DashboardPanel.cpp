#include "Veldrin/UI/Dashboard/DashboardPanel.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace veldrin {

namespace {

TextFocusGuard::Reason reasonOf(Qt::FocusReason reason) {
    switch (reason) {
        case Qt::MouseFocusReason:
            return TextFocusGuard::Reason::mousePress;
        case Qt::TabFocusReason:
            return TextFocusGuard::Reason::tab;
        case Qt::BacktabFocusReason:
            return TextFocusGuard::Reason::backtab;
        case Qt::ShortcutFocusReason:
            return TextFocusGuard::Reason::shortcut;
        default:
            return TextFocusGuard::Reason::other;
    }
}

}  // namespace

DashboardPanel::DashboardPanel(QWidget* content, bool closable, bool resizable, QWidget* parent)
    : QWidget(parent), content_(content), closable_(closable) {
    clock_.start();
    if (closable) {
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    } else {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground, QApplication::platformName() == "xcb");
    }
    if (!resizable) setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    setFocusPolicy(Qt::StrongFocus);
    watch(this);
}

void DashboardPanel::watch(QWidget* widget) {
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
}

double DashboardPanel::now() const {
    return static_cast<double>(clock_.elapsed()) / 1000.0;
}

bool DashboardPanel::isTextField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

bool DashboardPanel::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::ChildAdded: {
            // Fields added later are guarded too.
            auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
            if (child) watch(child);
            break;
        }
        case QEvent::KeyPress:
            focusGuard_.keyPressed(now());
            break;
        case QEvent::MouseButtonPress: {
            bool onField = false;
            for (const QWidget* w = widget; w && w != this; w = w->parentWidget()) {
                if (isTextField(w)) onField = true;
            }
            const QWidget* focused = QApplication::focusWidget();
            const bool editing = focused && isAncestorOf(focused) && isTextField(focused);
            if (focusGuard_.pressed(onField, now(), editing)) setFocus(Qt::OtherFocusReason);
            break;
        }
        case QEvent::FocusIn:
            if (widget && isTextField(widget)) {
                const auto reason = static_cast<QFocusEvent*>(event)->reason();
                if (!focusGuard_.allows(reasonOf(reason), now())) {
                    setFocus(Qt::OtherFocusReason);
                    return true;
                }
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void DashboardPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (onCancel) onCancel();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DashboardPanel::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (closable_) {
        if (onCloseRequest) onCloseRequest();
    } else if (onCancel) {
        onCancel();
    }
}

void DashboardPanel::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (activatesOnHover && QGuiApplication::applicationState() == Qt::ApplicationActive &&
        !isActiveWindow()) {
        activateWindow();
    }
}

}  // namespace veldrin
