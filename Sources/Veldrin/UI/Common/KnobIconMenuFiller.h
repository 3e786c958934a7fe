#pragma once

#include <QColor>
#include <functional>
#include <optional>
#include <string>

class QMenu;

namespace veldrin {

struct KnobIconMenu;
class Workspace;

// Fills `menu` with an icon menu: "None", a separator and a submenu per group, each item with
// its icon (an application's own icon as `workspace` gives it), the current one ticked and its
// group's title marked with a check. Titles show as they are written ("&" included). Choosing
// an item calls `choose` with its icon string (none for "None"). Symbols without a theme icon
// are drawn by the app in `color`.
void fillKnobIconMenu(QMenu& menu, const KnobIconMenu& model,
                      const std::function<void(std::optional<std::string>)>& choose,
                      const QColor& color, const Workspace* workspace);

}  // namespace veldrin
