#pragma once

#include <QWidget>
#include <vector>

#include "Veldrin/UI/Models/Settings/AddControllerModel.h"
#include "Veldrin/UI/Models/Settings/SettingsContext.h"
#include "VeldrinCore/Foundation/Signal.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace veldrin {

class ControlsEditorSections;
class SettingsSection;

// The settings window's Add Controller page, drawn from `AddControllerModel`: the free MIDI
// devices (or the sentence that there is none), the import of a shared controller before a
// device is chosen, and once one is, the layout editor, "Start Over", "Save" and the save
// status. The learner lives as long as the page; learning stops when the page goes away.
class AddControllerPane : public QWidget {
  public:
    // Needs `context.controllerSetup.makeLearner`.
    explicit AddControllerPane(const SettingsContext& context, QWidget* parent = nullptr);
    ~AddControllerPane() override;

    AddControllerModel& model() { return *model_; }
    ControlsEditorSections* editor() const { return editor_; }

  private:
    void refresh();

    std::unique_ptr<AddControllerModel> model_;
    SettingsSection* device_;
    QWidget* noDevicesRow_;
    QWidget* pickerRow_;
    QComboBox* picker_;
    QLineEdit* name_;
    QWidget* nameRow_;
    SettingsSection* import_;
    QWidget* learning_;
    ControlsEditorSections* editor_;
    QPushButton* startOver_;
    QPushButton* save_;
    std::vector<Connection> observers_;
};

}  // namespace veldrin
