#pragma once

#include <optional>

#include "Veldrin/UI/Models/Settings/ControlsEditorModel.h"
#include "Veldrin/UI/Settings/SettingsSection.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace veldrin {

class SettingsSwitch;

// The selected control's section of the layout editor, headed by its label: what it sends,
// its type, its name, whether its lights follow its value and whether it starts a row, and
// the buttons that move it earlier or later or remove it. Every change goes to the model at
// once, addressed by the control's id.
class SelectedControlSection : public SettingsSection {
  public:
    explicit SelectedControlSection(ControlsEditorModel& model, QWidget* parent = nullptr);

    // Shows the control, or hides the section when none is selected.
    void refresh(const std::optional<ControlsEditorModel::SelectedControl>& control);

  private:
    ControlsEditorModel& model_;
    std::optional<Uuid> id_;
    QLabel* sends_;
    QComboBox* type_;
    QLineEdit* name_ = nullptr;
    SettingsSwitch* lights_;
    SettingsSwitch* startsRow_;
    QPushButton* earlier_;
    QPushButton* later_;
    QPushButton* remove_;
};

}  // namespace veldrin
