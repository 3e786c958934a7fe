#pragma once

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QWidget>
#include <vector>

namespace veldrin::test {

// Lets shown windows and pending events settle.
inline void settleWidgets() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// A picture as a screen would show it: the window of `host` with the open menus (and their
// open submenus) drawn where they are, written under the build folder for a look by eye.
inline QImage screenPicture(QWidget* host, const std::vector<QWidget*>& popUps) {
    settleWidgets();
    QWidget* window = host->window();
    QRect area = window->frameGeometry();
    for (QWidget* popUp : popUps) {
        if (popUp->isVisible()) area = area.united(popUp->geometry());
    }
    area.adjust(-8, -8, 8, 8);
    const qreal scale = 2;
    QImage image((area.size() * scale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(QColor(200, 204, 210));
    QPainter painter(&image);
    painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
    for (QWidget* popUp : popUps) {
        if (!popUp->isVisible()) continue;
        painter.drawPixmap(popUp->geometry().topLeft() - area.topLeft(), popUp->grab());
    }
    painter.end();
    return image;
}

inline void savePicture(const QImage& image, const QString& name) {
    QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
    image.save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/") + name + ".png");
}

// Opens the submenu titled `title` of an open menu, as hovering it would.
inline QMenu* openSubmenu(QMenu* menu, const QString& title) {
    for (QAction* action : menu->actions()) {
        if (action->menu() && action->text() == title) {
            menu->setActiveAction(action);
            action->menu()->popup(menu->mapToGlobal(menu->actionGeometry(action).topRight()));
            settleWidgets();
            return action->menu();
        }
    }
    return nullptr;
}

// The action titled `title` of a menu or its submenus.
inline QAction* findAction(QMenu* menu, const QString& title) {
    for (QAction* action : menu->actions()) {
        if (action->text() == title) return action;
        if (action->menu()) {
            if (QAction* inner = findAction(action->menu(), title)) return inner;
        }
    }
    return nullptr;
}

}  // namespace veldrin::test
