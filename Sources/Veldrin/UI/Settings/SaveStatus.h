#pragma once

#include <QWidget>
#include <vector>

#include "Veldrin/UI/Models/Settings/SaveStatusModel.h"

class QLabel;
class QPushButton;

namespace veldrin {

// The line under the save buttons of the Add and Edit Controller pages: "Saved. Restart
// Veldrin to use it." with "Show File" and "Restart Now" where they apply, then a failed
// save's message in red. Empty before the first save.
class SaveStatus : public QWidget {
  public:
    explicit SaveStatus(SaveStatusModel::Services services, QWidget* parent = nullptr);

    const SaveStatusModel& model() const { return model_; }

  private:
    void refresh();

    SaveStatusModel model_;
    QWidget* savedLine_;
    QPushButton* showFile_;
    QPushButton* restart_;
    QLabel* error_;
    std::vector<Connection> observers_;
};

}  // namespace veldrin
