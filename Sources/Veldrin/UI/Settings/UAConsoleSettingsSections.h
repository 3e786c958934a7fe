#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "Veldrin/UI/Models/Settings/UAConsoleSettingsModel.h"
#include "VeldrinCore/Foundation/Signal.h"

class QLabel;
class QPushButton;

namespace veldrin {

class ChooserSpinner;
class SettingsSection;
class StatusLine;

// The UA Console page's own sections, drawn from `UAConsoleSettingsModel`: the UA Mixer
// Engine's connection with "Reload Channels", and the import of UA Midi Control's preset with
// one row per mapping, the import button and, after an import, the offer to quit UA Midi
// Control.
class UAConsoleSettingsSections : public QWidget {
  public:
    explicit UAConsoleSettingsSections(UAConsoleSettingsModel::Services services,
                                       QWidget* parent = nullptr);

    const UAConsoleSettingsModel& model() const { return model_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void buildConnectionSection();
    void buildImportSection();
    void refresh();
    void showRows(const std::vector<UAConsoleSettingsModel::ImportRow>& rows);
    QWidget* importRow(const UAConsoleSettingsModel::ImportRow& row);

    UAConsoleSettingsModel model_;

    SettingsSection* connection_ = nullptr;
    StatusLine* status_ = nullptr;
    ChooserSpinner* loading_ = nullptr;
    QPushButton* reload_ = nullptr;

    SettingsSection* import_ = nullptr;
    QWidget* errorRow_ = nullptr;
    QLabel* errorText_ = nullptr;
    QWidget* noteRow_ = nullptr;
    QLabel* noteText_ = nullptr;
    std::vector<QWidget*> rows_;
    std::vector<UAConsoleSettingsModel::ImportRow> shownRows_;
    QWidget* importButtonRow_ = nullptr;
    QWidget* imported_ = nullptr;
    QLabel* importedText_ = nullptr;
    QPushButton* importButton_ = nullptr;
    QWidget* quitRow_ = nullptr;
    // UA Midi Control as found at the last drawing: what "Quit UA Midi Control" asks to quit.
    std::optional<Workspace::RunningApplication> uaMidiControl_;

    std::vector<Connection> observers_;
};

}  // namespace veldrin
