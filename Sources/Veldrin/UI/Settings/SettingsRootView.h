#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "VeldrinCore/Foundation/Signal.h"

class QScrollArea;

namespace veldrin {

class SettingsModel;
class SettingsPage;
class SettingsSidebar;
class SidebarModel;

// The settings window's whole content: the sidebar (250 wide), a divider, and the shown page
// filling the rest, aligned to the top, built afresh each time another page is shown. It asks
// for at least 760 of width and the sidebar's least height.
class SettingsRootView : public QWidget {
  public:
    static constexpr int kLeastWidth = 760;

    // `pane` makes a page's view (null: an empty page).
    SettingsRootView(SettingsModel& settings, SidebarModel& sidebar,
                     std::function<QWidget*(const SettingsPage&)> pane, QWidget* parent = nullptr);
    ~SettingsRootView() override;

    SettingsSidebar* sidebar() const { return sidebarView_; }
    // The view of the page shown.
    QWidget* page() const;

  private:
    void showPage(const SettingsPage& page);
    void updateLeastSize();

    SettingsModel& settings_;
    SidebarModel& sidebar_;
    std::function<QWidget*(const SettingsPage&)> pane_;
    SettingsSidebar* sidebarView_;
    QScrollArea* holder_;
    std::vector<Connection> subscriptions_;
};

}  // namespace veldrin
