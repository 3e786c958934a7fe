#pragma once

#include <vector>

#include "Veldrin/UI/Models/Common/MenuEntry.h"

class QMenu;

namespace veldrin {

// Replaces a menu's content with the entries of a model: section titles through
// `QMenu::addSection`, separators, submenus, check-marked toggles and help texts as tooltips.
// Choosing an entry runs its action once; a toggle's new check state is ignored, since the next
// fill shows the model's state. Submenus made by an earlier fill are deleted.
void fillMenu(QMenu& menu, const std::vector<MenuEntry>& entries);

}  // namespace veldrin
