#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Veldrin/UI/Shell/TrayItem.h"

class QSystemTrayIcon;

namespace veldrin {

// The tray item on a desktop with a system tray.
class SystemTrayItem : public TrayItem {
  public:
    SystemTrayItem();
    ~SystemTrayItem() override;

    void setIcon(const MenuBarIcon::Drawing& drawing) override;
    void setTitle(const std::optional<std::string>& title) override;
    void setContextMenu(QMenu* menu) override;
    void popUp(QMenu& menu) override;
    std::optional<QRect> geometry() const override;

  private:
    void showToolTip();

    std::unique_ptr<QSystemTrayIcon> icon_;
    std::string description_;
    std::optional<std::string> title_;
};

}  // namespace veldrin
