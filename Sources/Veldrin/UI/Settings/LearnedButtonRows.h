#pragma once

#include <QWidget>
#include <vector>

#include "Veldrin/UI/Models/Settings/LearnedButtonModel.h"
#include "VeldrinCore/Foundation/Signal.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace veldrin {

class SettingsSection;

// One learned side button's section, drawn from `LearnedButtonModel`: the "Button" row (the
// learned button or "None" with "Learn…"/"Learn Again…" and "Clear", or, while learning, a busy
// indicator, "Press a Twister button…" and "Cancel") and, for a learned button, the "Behavior"
// picker.
class LearnedButtonRows : public QWidget {
  public:
    LearnedButtonRows(ControlEngine& engine, LearnedButtonModel::Which which,
                      QWidget* parent = nullptr);

    const LearnedButtonModel& model() const { return model_; }

  private:
    void refresh();

    LearnedButtonModel model_;
    SettingsSection* section_ = nullptr;
    QWidget* learning_ = nullptr;
    QWidget* learned_ = nullptr;
    QLabel* value_ = nullptr;
    QPushButton* learn_ = nullptr;
    QPushButton* clear_ = nullptr;
    QComboBox* behavior_ = nullptr;
    QWidget* behaviorRow_ = nullptr;
    std::vector<Connection> observers_;
};

}  // namespace veldrin
