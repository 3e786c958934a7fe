#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "VeldrinCore/Foundation/Signal.h"

class QListView;
class QStandardItemModel;

namespace veldrin {

class SettingsModel;
class SidebarModel;

// The settings window's sidebar: an empty band 22 high, then the sidebar's rows in a list,
// 28 high each, with their icons in a 22 × 20 box and the orange flask after an experimental
// title. Choosing a row shows its page; the highlighted row follows the page shown, and a
// deselect is ignored.
class SettingsSidebar : public QWidget {
  public:
    static constexpr int kWidth = 250;

    SettingsSidebar(SidebarModel& sidebar, SettingsModel& settings, QWidget* parent = nullptr);
    ~SettingsSidebar() override;

    QListView* list() const { return list_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    class Delegate;

    void fill();
    void selectShownPage();
    void selectionChanged();

    SidebarModel& sidebar_;
    QListView* list_;
    QStandardItemModel* items_;
    bool selecting_ = false;
    std::vector<Connection> subscriptions_;
};

}  // namespace veldrin
