#pragma once

#include <QWidget>
#include <vector>

#include "Veldrin/UI/Models/Settings/LiveSettingsModel.h"
#include "VeldrinCore/Foundation/Signal.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace veldrin {

class SettingsSection;
class StatusLine;

// The Ableton Live page's own sections, drawn from `LiveSettingsModel`. While shown they count
// as a user of the Live link and read the script's state; they redraw as Live's connection and
// selected device change. Without a way to show folders given, "Show" asks the desktop's file
// manager, else opens the folder.
class LiveSettingsSections : public QWidget {
  public:
    explicit LiveSettingsSections(LiveSettingsModel::Services services, QWidget* parent = nullptr);

    const LiveSettingsModel& model() const { return model_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void buildLiveSection(SettingsSection& section);
    void buildDeviceSection(SettingsSection& section);
    void refresh();

    LiveSettingsModel model_;
    SettingsSection* live_ = nullptr;
    SettingsSection* device_ = nullptr;
    StatusLine* status_ = nullptr;
    QLabel* script_ = nullptr;
    QPushButton* scriptButton_ = nullptr;
    QLabel* error_ = nullptr;
    QWidget* errorRow_ = nullptr;
    QLabel* selected_ = nullptr;
    QWidget* selectedRow_ = nullptr;
    QLabel* parameters_ = nullptr;
    QWidget* parametersRow_ = nullptr;
    QComboBox* controllers_ = nullptr;
    QWidget* controllerRow_ = nullptr;
    QComboBox* banks_ = nullptr;
    QWidget* bankRow_ = nullptr;
    QLabel* knobs_ = nullptr;
    QPushButton* map_ = nullptr;
    QWidget* mapRow_ = nullptr;
    QLabel* done_ = nullptr;
    QWidget* doneRow_ = nullptr;
    std::vector<std::string> controllerNames_;
    std::vector<Connection> observers_;
};

}  // namespace veldrin
