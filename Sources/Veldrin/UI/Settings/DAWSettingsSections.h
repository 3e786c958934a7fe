#pragma once

#include <QWidget>
#include <vector>

#include "Veldrin/UI/Models/Settings/DAWSettingsModel.h"
#include "VeldrinCore/Foundation/Signal.h"

class QComboBox;
class QLabel;
class QToolButton;

namespace veldrin {

class MackieControl;
class SettingsSection;
class StatusLine;

// The Logic Pro page's Mackie Control sections, drawn from `DAWSettingsModel`: they start the
// emulation when first shown and redraw at every change of its units.
class DAWSettingsSections : public QWidget {
  public:
    explicit DAWSettingsSections(MackieControl& mackie, QWidget* parent = nullptr);

    const DAWSettingsModel& model() const { return model_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void buildControlSection();
    void buildSetupSection();
    void refresh();

    DAWSettingsModel model_;
    SettingsSection* control_ = nullptr;
    StatusLine* status_ = nullptr;
    QLabel* extenders_ = nullptr;
    QToolButton* fewerExtenders_ = nullptr;
    QToolButton* moreExtenders_ = nullptr;
    std::vector<QToolButton*> trackButtons_;
    QWidget* vpotRow_ = nullptr;
    QComboBox* vpots_ = nullptr;
    QWidget* cursorRow_ = nullptr;
    QWidget* namesRow_ = nullptr;
    QLabel* names_ = nullptr;
    QLabel* extenderStep_ = nullptr;
    Connection observer_;
};

}  // namespace veldrin
