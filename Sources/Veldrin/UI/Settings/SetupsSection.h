#pragma once

#include <QWidget>
#include <map>
#include <vector>

#include "Veldrin/UI/Models/Settings/SetupsModel.h"
#include "VeldrinCore/Foundation/Signal.h"

class QLineEdit;
class QPushButton;

namespace veldrin {

class SettingsSection;
class SetupRow;

// The "Setups" section of a controller page, drawn from `SetupsModel`: a `SetupRow` per setup
// in the engine's order, then the new setup's name field and its save button. Rows are kept
// per setup, so a row being edited stays itself when the list changes around it.
class SetupsSection : public QWidget {
  public:
    SetupsSection(ControlEngine& engine, const Workspace* workspace, QWidget* parent = nullptr);

    SetupsModel& model() { return model_; }

  private:
    void refresh();
    void placeRows(const std::vector<SetupsModel::Row>& rows);

    SetupsModel model_;
    SettingsSection* section_ = nullptr;
    QWidget* list_ = nullptr;
    QWidget* listRow_ = nullptr;
    std::map<Uuid, SetupRow*> rows_;
    QLineEdit* newName_ = nullptr;
    QPushButton* save_ = nullptr;
    std::vector<Connection> observers_;
};

}  // namespace veldrin
