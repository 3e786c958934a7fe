#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "Veldrin/UI/Models/Settings/PermissionsModel.h"
#include "VeldrinCore/Foundation/Signal.h"

class QLabel;
class QPushButton;

namespace veldrin {

// The Permissions page: a grouped form with one row per permission, its title and detail at
// the leading edge and, at the trailing edge, its status ("Allowed" in green, "Not allowed" in
// orange, nothing when unknown) and an "Open…" button where the system has a place to change
// it. The statuses are read again every 2.0 s while the page is on screen; it never asks for
// a permission.
class PermissionsSettingsPane : public QWidget {
  public:
    PermissionsSettingsPane(std::vector<PermissionsModel::Row> rows, Scheduler& scheduler,
                            QWidget* parent = nullptr);
    ~PermissionsSettingsPane() override;

    const PermissionsModel& model() const { return *model_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    struct Row {
        QWidget* status;
        QLabel* symbol;
        QLabel* words;
        QPushButton* open;
    };

    void render();

    std::unique_ptr<PermissionsModel> model_;
    std::vector<Row> rows_;
    Connection subscription_;
};

}  // namespace veldrin
