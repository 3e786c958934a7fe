#pragma once

#include <QWidget>
#include <functional>

#include "Veldrin/UI/Models/Dashboard/UAMapOffer.h"
#include "VeldrinCore/Foundation/Signal.h"

class QLabel;

namespace veldrin {

class ControlEngine;
class PanelState;
class UAMixerCatalog;

// The strip at the top of the dashboard offering to map UA Console's channels to the shown
// bank, with "Not Now" and "Map…". It takes no space while there is nothing to offer.
class UAMapBanner : public QWidget {
  public:
    // `shownEngine` gives the controller the dashboard shows; `catalog` (may be null: no
    // channels) is followed for its channels.
    UAMapBanner(UAMapOffer offer, const UAMixerCatalog* catalog,
                std::function<const ControlEngine&()> shownEngine, PanelState& panel,
                QWidget* parent = nullptr);

    // Shows or hides the banner as the offer stands now.
    void refresh();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    UAMapOffer offer_;
    std::function<const ControlEngine&()> shownEngine_;
    PanelState& panel_;
    Connection subscription_;
};

}  // namespace veldrin
