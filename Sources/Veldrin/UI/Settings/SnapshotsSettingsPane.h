#pragma once

#include <QWidget>
#include <vector>

#include "Veldrin/UI/Models/Settings/DeviceScenesModel.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class ControlEngine;
class DeviceManager;

// The Scenes page: the scenes of the controller the windows show, following that controller
// as it changes; the title names it while more than one controller is available. `dateText`
// writes the scenes' dates (none: the user's locale and time zone).
class SnapshotsSettingsPane : public QWidget {
  public:
    SnapshotsSettingsPane(DeviceManager* devices, DeviceScenesModel::DateText dateText = {},
                          QWidget* parent = nullptr);
    ~SnapshotsSettingsPane() override;

    // The section shown now; null without controllers.
    const DeviceScenesModel* shownModel() const;

  private:
    class DeviceScenesPane;

    void follow();
    void showCurrent();

    DeviceManager* devices_;
    DeviceScenesModel::DateText dateText_;
    DeviceScenesPane* pane_ = nullptr;
    std::vector<Connection> watches_;
    std::vector<Connection> configWatches_;
};

}  // namespace veldrin
