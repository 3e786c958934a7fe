#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "Veldrin/UI/Models/Settings/TwisterSettingsModel.h"
#include "VeldrinCore/Foundation/Signal.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace veldrin {

class BrightnessSlider;
class ChannelPicker;
class SettingsForm;
class SettingsSection;
class StatusLine;

// The Midi Fighter Twister's sections at the top of its controller page, drawn from
// `TwisterSettingsModel`: its status, last message and settings reading; what needs a change
// in the Midi Fighter Utility; the channels and display as read from it or, before a reading,
// set by hand; then its learned side buttons.
class TwisterSettingsSections : public QWidget {
  public:
    explicit TwisterSettingsSections(TwisterSettingsModel::Services services,
                                     QWidget* parent = nullptr);

    const TwisterSettingsModel& model() const { return model_; }

  private:
    void makeStatusSection(SettingsForm* form);
    void makeReadSection(SettingsForm* form);
    void makeManualSections(SettingsForm* form);
    QCheckBox* syncBankToggle(SettingsSection& section);
    void refresh();
    void showProblems(const std::vector<TwisterSettingsModel::Problem>& problems);

    TwisterSettingsModel model_;
    StatusLine* status_ = nullptr;
    QWidget* statusRow_ = nullptr;
    QWidget* statusValue_ = nullptr;
    QLabel* readText_ = nullptr;
    QPushButton* readAgain_ = nullptr;
    SettingsSection* problems_ = nullptr;
    QWidget* problemList_ = nullptr;
    std::vector<TwisterSettingsModel::Problem> shownProblems_;
    SettingsSection* readOnly_ = nullptr;
    std::vector<QLabel*> readValues_;
    QCheckBox* readSync_ = nullptr;
    SettingsSection* channels_ = nullptr;
    QPushButton* restoreFactory_ = nullptr;
    std::array<ChannelPicker*, 4> pickers_{};
    SettingsSection* display_ = nullptr;
    BrightnessSlider* brightness_ = nullptr;
    QCheckBox* manualSync_ = nullptr;
    std::vector<Connection> observers_;
};

}  // namespace veldrin
