#pragma once

#include <QWidget>
#include <vector>

#include "Veldrin/UI/Models/Settings/ControlsEditorModel.h"
#include "VeldrinCore/Foundation/Signal.h"

class QLabel;
class QToolButton;

namespace veldrin {

class ControlRows;
class ControllerLearner;
class SelectedControlSection;
class SettingsSection;

// The layout editor the Add and Edit Controller pages place in their form: the "Controls"
// section and, while a control is selected, that control's section. It redraws whenever the
// learner's controls, selection, touch or row length change.
class ControlsEditorSections : public QWidget {
  public:
    // `isNew`: on the page that adds a controller.
    ControlsEditorSections(ControllerLearner& learner, bool isNew, QWidget* parent = nullptr);

    ControlsEditorModel& model() { return model_; }
    ControlRows* rows() const { return rows_; }
    SelectedControlSection* selectedSection() const { return selected_; }

  private:
    void refresh();

    ControlsEditorModel model_;
    SettingsSection* controls_;
    QWidget* hintRow_;
    QWidget* rowsRow_;
    QWidget* stepperRow_;
    ControlRows* rows_;
    QLabel* columns_;
    QToolButton* fewer_;
    QToolButton* more_;
    SelectedControlSection* selected_;
    std::vector<Connection> observers_;
};

}  // namespace veldrin
