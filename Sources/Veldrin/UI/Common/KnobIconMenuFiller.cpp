#include "Veldrin/UI/Common/KnobIconMenuFiller.h"

#include <QAction>
#include <QMenu>

#include "Veldrin/UI/Common/KnobIcon.h"
#include "Veldrin/UI/Common/SymbolPainter.h"
#include "Veldrin/UI/Models/Common/KnobIconMenu.h"
#include "Veldrin/UI/Models/Common/MenuEntry.h"

namespace veldrin {
namespace {

constexpr int kItemIconSize = 16;

QAction* addItem(QMenu& menu, const KnobIconMenu::Item& item,
                 const std::function<void(std::optional<std::string>)>& choose, const QColor& color,
                 const Workspace* workspace) {
    QAction* action = menu.addAction(QString::fromStdString(menuLiteral(item.title)));
    action->setCheckable(true);
    action->setChecked(item.isChecked);
    if (item.icon) action->setIcon(KnobIcon::text(workspace, *item.icon, kItemIconSize, color));
    QObject::connect(action, &QAction::triggered, &menu,
                     [choose, icon = item.icon] { choose(icon); });
    return action;
}

}  // namespace

void fillKnobIconMenu(QMenu& menu, const KnobIconMenu& model,
                      const std::function<void(std::optional<std::string>)>& choose,
                      const QColor& color, const Workspace* workspace) {
    menu.clear();
    for (QMenu* old : menu.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        old->deleteLater();
    }
    addItem(menu, model.none, choose, color, workspace);
    menu.addSeparator();
    for (const auto& group : model.groups) {
        QMenu* submenu = menu.addMenu(QString::fromStdString(menuLiteral(group.title)));
        if (group.holdsCurrent) {
            submenu->setIcon(SymbolPainter::icon(KnobIconMenu::kCheckSymbol, color, kItemIconSize));
        }
        for (const auto& item : group.items) addItem(*submenu, item, choose, color, workspace);
    }
}

}  // namespace veldrin
