#pragma once

#include <QWidget>
#include <vector>

#include "Veldrin/UI/Models/Settings/SmartControlsModel.h"
#include "VeldrinCore/Foundation/Signal.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace veldrin {

class DeviceManager;
class SettingsSection;
class VirtualMIDIPort;

// The Logic Pro page's Smart Controls sections, drawn from `SmartControlsModel`: the controller,
// bank and first control, the button that sets up the knobs, its confirmation, and the steps of
// teaching Logic. The choices last as long as the section.
class SmartControlsSection : public QWidget {
  public:
    SmartControlsSection(DeviceManager& devices, VirtualMIDIPort& virtualPort,
                         QWidget* parent = nullptr);

    const SmartControlsModel& model() const { return model_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void refresh();

    SmartControlsModel model_;
    SettingsSection* section_ = nullptr;
    QComboBox* controllers_ = nullptr;
    QWidget* controllerRow_ = nullptr;
    QComboBox* banks_ = nullptr;
    QWidget* bankRow_ = nullptr;
    QComboBox* starts_ = nullptr;
    QWidget* startRow_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* setUp_ = nullptr;
    QWidget* setUpRow_ = nullptr;
    QLabel* done_ = nullptr;
    QWidget* doneRow_ = nullptr;
    std::vector<std::string> controllerNames_;
    std::vector<Connection> observers_;
};

}  // namespace veldrin
