#pragma once

#include <functional>
#include <vector>

#include "Veldrin/UI/Common/AccentBanner.h"
#include "Veldrin/UI/Models/Dashboard/UAMapOffer.h"
#include "VeldrinCore/Foundation/Signal.h"

class QLabel;

namespace veldrin {

class ControlEngine;
class DeviceManager;
class PanelState;
class UAMixerCatalog;

// The strip at the top of the dashboard offering to map UA Console's channels to the shown
// bank, with "Not Now" and "Map…". It takes no space while there is nothing to offer.
class UAMapBanner : public AccentBanner {
    Q_OBJECT

  public:
    // `shownEngine` gives the controller the dashboard shows; `catalog` (may be null: no
    // channels) is followed for its channels and `devices` (may be null) for every
    // controller's configuration. The dashboard tells it when it shows another controller.
    UAMapBanner(UAMapOffer offer, const UAMixerCatalog* catalog, const DeviceManager* devices,
                std::function<const ControlEngine&()> shownEngine, PanelState& panel,
                QWidget* parent = nullptr);

    // Shows or hides the banner as the offer stands now.
    void refresh();

  private:
    void followEngines();

    UAMapOffer offer_;
    const DeviceManager* devices_;
    std::function<const ControlEngine&()> shownEngine_;
    PanelState& panel_;
    Connection catalogSubscription_;
    Connection enginesSubscription_;
    std::vector<Connection> configSubscriptions_;
};

}  // namespace veldrin
