#pragma once

#include <QWidget>

#include "Veldrin/UI/Models/Settings/AppMetersModel.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class SettingsSwitch;
class SettingsSection;

// The "Meters" section of the System Volume and Spotify & music player pages, drawn from
// `AppMetersModel`: the switch of the per-app meters and, while they are on, the system's
// refusal to let them listen, when it has one to report.
class AppMetersSection : public QWidget {
  public:
    AppMetersSection(KeyValueStore& defaults, AppAudioMeter* meter, Scheduler& scheduler,
                     AppMetersModel::PermissionSource permission = {}, QWidget* parent = nullptr);

    const AppMetersModel& model() const { return model_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void refresh();

    AppMetersModel model_;
    SettingsSection* section_ = nullptr;
    SettingsSwitch* switch_ = nullptr;
    QWidget* warningRow_ = nullptr;
    Connection onWatch_;
    Connection warningWatch_;
};

}  // namespace veldrin
