#pragma once

#include <QWidget>
#include <vector>

#include "Veldrin/UI/Models/Settings/AppLinkModel.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class SettingsSection;

// The Other Apps page's "Apps" section, drawn from `AppLinkModel`: one row per app with its
// name, its controls and id, whether it runs, and "Forget" while it doesn't; redrawn as apps
// come, go and connect.
class AppLinkSection : public QWidget {
  public:
    explicit AppLinkSection(AppLink& link, QWidget* parent = nullptr);

  private:
    void refresh();
    QWidget* appRow(const AppLinkModel::Row& row);

    AppLinkModel model_;
    SettingsSection* section_ = nullptr;
    QWidget* emptyRow_ = nullptr;
    std::vector<QWidget*> appRows_;
    std::vector<AppLinkModel::Row> shown_;
    bool isDrawn_ = false;
    Connection watch_;
};

}  // namespace veldrin
