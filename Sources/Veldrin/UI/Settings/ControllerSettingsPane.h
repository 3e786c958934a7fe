#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "Veldrin/UI/Models/Settings/ControllerPageModel.h"
#include "Veldrin/UI/Models/Settings/SettingsContext.h"
#include "VeldrinCore/Foundation/Signal.h"

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;

namespace veldrin {

class SettingsSection;
class StatusLine;

// A controller's settings page: a grouped form of the controller's section (or, for a Midi
// Fighter Twister, its own sections), the LPD8 programs of an Akai LPD8, its setups, sharing,
// the knob-and-pad pairing its description may offer and its speeds. Drawn from
// `ControllerPageModel`; the embedded sections follow the same engine themselves.
class ControllerSettingsPane : public QWidget {
  public:
    // The page of `context.engine` with the app's objects.
    explicit ControllerSettingsPane(const SettingsContext& context, QWidget* parent = nullptr);
    // The page with the given services; a missing Trash move or file reveal is the desktop's.
    ControllerSettingsPane(ControllerPageModel::Services services, std::function<void()> rescanMIDI,
                           QWidget* parent = nullptr);

    const ControllerPageModel& model() const { return model_; }

  private:
    void makeControllerSection(SettingsSection& section);
    void makeSharingSection(SettingsSection& section);
    void makeSpeedSection(SettingsSection& section);
    void refresh();

    ControllerPageModel model_;
    StatusLine* status_ = nullptr;
    SettingsSection* controller_ = nullptr;
    QWidget* ownDescriptionRow_ = nullptr;
    QLabel* ownDescription_ = nullptr;
    QLabel* trashNote_ = nullptr;
    QWidget* trashFailure_ = nullptr;
    QLabel* trashFailureText_ = nullptr;
    QWidget* controlsRow_ = nullptr;
    QPushButton* exportController_ = nullptr;
    SettingsSection* pairing_ = nullptr;
    QLabel* pairingLabel_ = nullptr;
    QCheckBox* pairingToggle_ = nullptr;
    SettingsSection* speed_ = nullptr;
    QWidget* knobSpeedRow_ = nullptr;
    QPushButton* knobSpeed_ = nullptr;
    QMenu* knobSpeedMenu_ = nullptr;
    QPushButton* wheelSpeed_ = nullptr;
    QMenu* wheelSpeedMenu_ = nullptr;
    std::vector<Connection> observers_;
};

}  // namespace veldrin
