#pragma once

#include <optional>
#include <utility>

#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Midi/MIDIConnectionState.h"

namespace veldrin {

class ControllerDriver;
class EngineActivity;
class EngineFeedback;
class EngineLayers;
class EngineMeters;
class EnginePans;
class EngineTurns;
class LayerFeedback;

// The engine-wide layer switches: the latched Shift layer, the meter view and the bank the
// controller shows.
class EngineBanks {
  public:
    // What a bank, Shift or meter-view change reaches.
    struct Uses {
        EngineConfigSource& configSource;
        ControllerDriver& driver;
        LayerFeedback& layerFeedback;
        EngineLayers& layers;
        EngineActivity& activity;
        EngineTurns& turns;
        EngineFeedback& feedback;
        EngineMeters& meters;
        EnginePans& pans;
        const Published<MIDIConnectionState>& connection;
        const Published<bool>& ledTestEnabled;
    };

    explicit EngineBanks(Uses uses) : uses_(std::move(uses)) {}

    // Shift latched for the whole controller.
    bool isShifted() const;
    const Published<bool>& shifted() const;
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

    Uses uses_;
    Published<bool> isMeterView_{false};
    Published<std::optional<int>> twisterBank_;
};

}  // namespace veldrin
