#pragma once

#include <memory>

#include "Veldrin/UI/Shell/TrayItem.h"

class QSystemTrayIcon;

namespace veldrin {

// The tray item on a desktop with a system tray.
class SystemTrayItem : public TrayItem {
  public:
    SystemTrayItem();
    ~SystemTrayItem() override;

    void setIcon(const MenuBarIcon::Drawing& drawing) override;
    void setContextMenu(QMenu* menu) override;
    void popUp(QMenu& menu) override;
    std::optional<QRect> geometry() const override;

  private:
    std::unique_ptr<QSystemTrayIcon> icon_;
};

}  // namespace veldrin
