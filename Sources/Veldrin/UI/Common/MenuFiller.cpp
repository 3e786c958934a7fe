#include "Veldrin/UI/Common/MenuFiller.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QString>
#include <QStyle>
#include <algorithm>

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

// The style sizes a menu by its items and leaves section titles out; a long title would be cut.
void fitSectionTitles(QMenu& menu, const std::vector<MenuEntry>& entries) {
    const QFontMetrics metrics(menu.font());
    const int margins = 2 * (menu.style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, &menu) +
                             menu.style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu));
    int widest = 0;
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::section) {
            widest = std::max(widest, metrics.horizontalAdvance(qs(entry.title)));
        }
    }
    // Room for the line the style draws after a title.
    constexpr int kTitleGap = 24;
    menu.setMinimumWidth(widest > 0 ? widest + margins + kTitleGap : 0);
}

void addEntries(QMenu& menu, const std::vector<MenuEntry>& entries);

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
            submenu->setEnabled(entry.isEnabled);
            submenu->menuAction()->setCheckable(entry.isCheckable);
            submenu->menuAction()->setChecked(entry.isChecked);
            if (!entry.toolTip.empty()) submenu->menuAction()->setToolTip(qs(entry.toolTip));
            addEntries(*submenu, entry.submenu);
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

void addEntries(QMenu& menu, const std::vector<MenuEntry>& entries) {
    // A section without rows keeps its title: sections are separators to Qt, and collapsing
    // separators would hide a title that directly follows another.
    menu.setSeparatorsCollapsible(false);
    menu.setToolTipsVisible(true);
    for (const MenuEntry& entry : entries) addEntry(menu, entry);
    fitSectionTitles(menu, entries);
}

}  // namespace

void fillMenu(QMenu& menu, const std::vector<MenuEntry>& entries) {
    clearFilled(menu);
    addEntries(menu, entries);
}

}  // namespace veldrin
