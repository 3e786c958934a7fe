#pragma once

#include <optional>

#include "VeldrinCore/Foundation/Published.h"

namespace veldrin {

class ControlEngine;

// The engine-wide layer switches: the latched Shift layer, the meter view and the bank the
// controller shows.
class EngineBanks {
  public:
    explicit EngineBanks(ControlEngine& engine) : engine_(engine) {}

    // Shift latched for the whole controller.
    bool isShifted() const { return *isShifted_; }
    const Published<bool>& shifted() const { return isShifted_; }
    // The rings show audio levels.
    bool isMeterView() const { return *isMeterView_; }
    const Published<bool>& meterView() const { return isMeterView_; }
    // The bank the controller shows; none before it told or was told one.
    const Published<std::optional<int>>& twisterBank() const { return twisterBank_; }
    int shownBank() const { return twisterBank_->value_or(0); }

    // Latches Shift on or off; slots whose shown layer changes are brought to the new layer,
    // the Shift controls light while Shift is latched, and the change is reported.
    void setShifted(bool on);
    void toggleShift();
    void setMeterView(bool on);
    void toggleMeterView();

    // Shows a bank chosen in the application, whatever the synchronisation setting; a bank the
    // controller does not have is ignored.
    void goToBank(int bank);
    // Shows a bank chosen in the dashboard, only while banks follow the dashboard and the
    // controller is connected.
    void selectTwisterBank(int bank);
    // Steps `delta` banks from `fromBank`, wrapping around the controller's banks.
    void stepBank(int fromBank, int delta);
    // Shows `bank` limited to the controller's banks.
    void goToBankClamped(int bank);

    // The controller shows bank `bank` (reported by the controller, or chosen above).
    void bankChanged(int bank);

  private:
    void showShiftControls();
    void sendBank(int bank);
    int bankCount() const;

    ControlEngine& engine_;
    Published<bool> isShifted_{false};
    Published<bool> isMeterView_{false};
    Published<std::optional<int>> twisterBank_;
};

}  // namespace veldrin
