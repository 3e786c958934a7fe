#pragma once

#include <QRect>
#include <functional>
#include <optional>
#include <string>

#include "Veldrin/UI/Models/Shell/MenuBarIcon.h"

class QMenu;

namespace veldrin {

// The item in the desktop's tray as the shell's wiring uses it: its drawn icon, its context
// menu, and its clicks. `SystemTrayItem` is the desktop's; tests give a fake.
class TrayItem {
  public:
    struct Click {
        bool isRightButton = false;
        bool withControl = false;
    };

    virtual ~TrayItem() = default;

    virtual void setIcon(const MenuBarIcon::Drawing& drawing) = 0;
    // A line shown as the item's tooltip in place of the icon's description; none gives the
    // description back.
    virtual void setTitle(const std::optional<std::string>& title) = 0;
    // The menu shown on a right click; the wiring refills it each time it is about to show.
    virtual void setContextMenu(QMenu* menu) = 0;
    // Pops the menu up at the item (a Ctrl-click) and returns at once.
    virtual void popUp(QMenu& menu) = 0;
    // The item's frame on screen, when the desktop tells it.
    virtual std::optional<QRect> geometry() const = 0;

    // A left click (a double click is not one); right clicks open the context menu.
    std::function<void(const Click&)> onClick;
};

}  // namespace veldrin
