#pragma once

#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Drivers/SecondValue.h"
#include "VeldrinCore/Model/DeviceSetup.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {

class ControlEngine;

// The engine's output side: what targets report comes back here and goes to the controller's
// rings and switch LEDs and to the screens.
class EngineFeedback {
  public:
    explicit EngineFeedback(ControlEngine& engine) : engine_(engine) {}

    // Target reports, by layer id.
    void targetDidChange(int id, double level);
    void targetIndicatorDidChange(int id, bool isOn);
    void targetColorDidChange(int id, std::optional<double> hue);
    void targetAlertDidChange(int id, bool alert);
    void targetSilencedDidChange(int id, bool silenced);
    void targetInactiveDidChange(int id, std::optional<std::string> reason);
    void updateBlinkTimer();

    // Feedback to the controller and the screens.
    void sendIndicator(const EncoderMapping& mapping);
    void sendSwitchLED(const EncoderMapping& mapping, bool lit);
    bool twisterStoredColorIsBlack(const EncoderMapping& mapping, bool lit) const;
    std::vector<EncoderMapping> assignedMappings() const;
    void resyncLEDs();
    void showAppControls();
    void markTouched(int slot);
    void scheduleSync(int slot);
    std::optional<SecondValue> secondValue(int slot) const;

    // Meter, pan and Live-box sources follow the configuration.
    void updateScreenMeters();
    void updatePanChannels();
    void updateLiveBox();
    void startMeterView();
    void stopMeterView();
    static std::optional<std::string> obsMeterSource(const EncoderMapping& mapping);
    static std::optional<std::string> liveMeterSource(const EncoderMapping& mapping);

    // Scenes and setups read during construction.
    void loadSnapshots();
    void loadSetups();

  private:
    ControlEngine& engine_;
};

}  // namespace veldrin
