#pragma once

#include <vector>

#include "Veldrin/UI/Sharing/SharingWindow.h"

class QComboBox;

namespace veldrin {

class HueMatchModel;

// The "Match Hue Lights" window: the intro, a section per room of theirs with the room picker
// and a picker per light, their zones, their other lights, and the bar with "Cancel" (0) and
// "Continue" (1). Each picker writes its choice into the model; choosing a room redraws that
// room's light pickers.
class HueMatchView : public SharingWindow {
  public:
    explicit HueMatchView(HueMatchModel& model, QWidget* parent = nullptr);

    // The pickers in form order: per room its room picker and lights, then zones, then lights.
    std::vector<QComboBox*> pickers() const;

  private:
    struct Placed {
        QComboBox* popup;
        std::size_t section;
        std::size_t picker;
    };

    void chosen(const Placed& placed, int index);
    void redraw();

    HueMatchModel& model_;
    std::vector<Placed> placed_;
};

}  // namespace veldrin
