#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "Veldrin/UI/Models/Settings/EditControllerModel.h"
#include "Veldrin/UI/Models/Settings/SettingsContext.h"
#include "VeldrinCore/Foundation/Signal.h"

class QLineEdit;
class QPushButton;

namespace veldrin {

class ControlsEditorSections;
class SettingsSection;

// The settings window's page that edits a learned controller, drawn from
// `EditControllerModel`: its name, the layout editor, "Cancel" and the save button with the
// save status under them.
class EditControllerPane : public QWidget {
  public:
    // Needs `context.engine` and `context.controllerSetup.makeLearner`.
    explicit EditControllerPane(const SettingsContext& context, QWidget* parent = nullptr);
    ~EditControllerPane() override;

    EditControllerModel& model() { return *model_; }
    ControlsEditorSections* editor() const { return editor_; }

  private:
    void refresh();

    std::unique_ptr<EditControllerModel> model_;
    SettingsSection* header_;
    QLineEdit* name_;
    ControlsEditorSections* editor_;
    QPushButton* save_;
    std::vector<Connection> observers_;
};

}  // namespace veldrin
