#include "Veldrin/UI/Shell/SystemTrayItem.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPalette>
#include <QSystemTrayIcon>

#include "Veldrin/UI/Shell/TrayIconRenderer.h"

namespace veldrin {

SystemTrayItem::SystemTrayItem() : icon_(std::make_unique<QSystemTrayIcon>()) {
    QObject::connect(
        icon_.get(), &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
            // A double click also sends a trigger first; it is not a click of
            // its own.
            if (reason != QSystemTrayIcon::Trigger || !onClick) return;
            const bool control = QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
            onClick(Click{false, control});
        });
    icon_->show();
}

SystemTrayItem::~SystemTrayItem() = default;

void SystemTrayItem::setIcon(const MenuBarIcon::Drawing& drawing) {
    icon_->setIcon(
        TrayIconRenderer::icon(drawing, QApplication::palette().color(QPalette::WindowText)));
    description_ = drawing.description;
    showToolTip();
}

void SystemTrayItem::setTitle(const std::optional<std::string>& title) {
    title_ = title;
    showToolTip();
}

void SystemTrayItem::showToolTip() {
    icon_->setToolTip(QString::fromStdString(title_.value_or(description_)));
}

void SystemTrayItem::setContextMenu(QMenu* menu) {
    icon_->setContextMenu(menu);
}

void SystemTrayItem::popUp(QMenu& menu) {
    const QRect frame = icon_->geometry();
    menu.popup(frame.isValid() ? frame.bottomLeft() : QCursor::pos());
}

std::optional<QRect> SystemTrayItem::geometry() const {
    const QRect frame = icon_->geometry();
    if (!frame.isValid() || frame.isEmpty()) return std::nullopt;
    return frame;
}

}  // namespace veldrin
