#pragma once

namespace veldrin {

class ControlEngine;

// The engine-wide layer switches: the latched Shift layer, the meter view and the bank the
// controller shows.
class EngineBanks {
  public:
    explicit EngineBanks(ControlEngine& engine) : engine_(engine) {}

    // Latches Shift on or off; slots whose shown layer changes are brought to the new layer.
    void setShifted(bool on);
    void setMeterView(bool on);
    // The controller reports that it shows bank `bank`.
    void bankChanged(int bank);

  private:
    ControlEngine& engine_;
};

}  // namespace veldrin
