#include "Veldrin/UI/MenuFiller.h"

#include <QAction>
#include <QMenu>
#include <QString>

namespace veldrin {
namespace {

// Marks the submenus a fill made, so that the next fill removes them and only them.
constexpr const char* kFilledSubmenu = "veldrinFilledSubmenu";

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

void clearFilled(QMenu& menu) {
    const auto children = menu.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    menu.clear();
    for (QMenu* child : children) {
        if (child->property(kFilledSubmenu).toBool()) delete child;
    }
}

void addEntry(QMenu& menu, const MenuEntry& entry) {
    switch (entry.kind) {
        case MenuEntry::Kind::separator:
            menu.addSeparator();
            return;
        case MenuEntry::Kind::section:
            menu.addSection(qs(entry.title));
            return;
        case MenuEntry::Kind::submenu: {
            QMenu* submenu = menu.addMenu(qs(entry.title));
            submenu->setProperty(kFilledSubmenu, true);
            submenu->setToolTipsVisible(true);
            submenu->setEnabled(entry.isEnabled);
            if (!entry.toolTip.empty()) submenu->menuAction()->setToolTip(qs(entry.toolTip));
            for (const MenuEntry& inner : entry.submenu) addEntry(*submenu, inner);
            return;
        }
        case MenuEntry::Kind::action: {
            QAction* action = menu.addAction(qs(entry.title));
            action->setEnabled(entry.isEnabled);
            action->setCheckable(entry.isCheckable);
            action->setChecked(entry.isChecked);
            if (!entry.toolTip.empty()) action->setToolTip(qs(entry.toolTip));
            if (entry.action) {
                QObject::connect(action, &QAction::triggered, &menu,
                                 [run = entry.action] { run(); });
            }
            return;
        }
    }
}

}  // namespace

void fillMenu(QMenu& menu, const std::vector<MenuEntry>& entries) {
    clearFilled(menu);
    menu.setToolTipsVisible(true);
    for (const MenuEntry& entry : entries) addEntry(menu, entry);
}

}  // namespace veldrin
