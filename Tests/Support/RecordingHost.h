#pragma once

#include <memory>
#include <string>
#include <vector>

#include "VeldrinCore/Drivers/ControllerDriverHost.h"
#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"
#include "VeldrinCore/Model/AppConfig.h"

namespace veldrin::test {

// A driver's host that records every event as a readable line, for driver tests without an
// engine. Lines: "connected" / "disconnected", "message Ch 1 · CC 5 · 70", "turned 5 70",
// "turnedShifted 3 70", "pushed 5 on" / "pushed 5 off", "touched 5", "bankChanged 2",
// "settingsReadStarted", "settingsRead missing 0", "settingsReadFailed <reason>",
// "pushedShifted 5 on", "stepped 5 -1.5", "deviceShifted 16 slots on"; other cases as
// "event <index>".
class RecordingHost : public ControllerDriverHost {
  public:
    AppConfig configValue;
    // Offered buttons, and whether the host takes them as its Shift or meter button.
    std::vector<ControllerButtonPress> presses;
    bool takesButtons = false;
    // The settings of the last `settingsRead`.
    std::shared_ptr<const TwisterSettings> lastSettings;
    // The on state every control reports through `controlDisplay`. As the engine does, only
    // the slots 0–255 have a display: a layer's id beyond them gets an empty one.
    std::optional<bool> displayIsOn;

    const std::vector<std::string>& events() const { return events_; }
    std::vector<std::string> takeEvents() { return std::exchange(events_, {}); }

    const AppConfig& config() const override { return configValue; }
    void controllerDidSend(const ControllerEvent& event) override;
    ControlDisplay controlDisplay(int slot) const override {
        if (slot < 0 || slot >= AppConfig::slotCount) return {};
        return ControlDisplay{.mapping = EncoderMapping::factoryDefault(slot), .isOn = displayIsOn};
    }
    bool handleShiftButton(const ControllerButtonPress& press) override {
        presses.push_back(press);
        return takesButtons;
    }
    std::optional<int> openWheelID() const override { return std::nullopt; }

  private:
    std::vector<std::string> events_;
};

}  // namespace veldrin::test
