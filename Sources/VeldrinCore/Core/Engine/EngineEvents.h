#pragma once

#include "VeldrinCore/Drivers/ControlDisplay.h"
#include "VeldrinCore/Drivers/ControllerButtonPress.h"
#include "VeldrinCore/Drivers/ControllerEvent.h"

namespace veldrin {

class ControlEngine;

// The single entry of a driver's events, and the other small entries drivers call.
class EngineEvents {
  public:
    explicit EngineEvents(ControlEngine& engine) : engine_(engine) {}

    void controllerDidSend(const ControllerEvent& event);
    // What the slot's shown layer displays; a slot outside 0–255 describes an empty control.
    ControlDisplay controlDisplay(int slot) const;
    bool handleShiftButton(const ControllerButtonPress& press);

  private:
    void connectionChanged(const MIDIConnectionState& state);

    ControlEngine& engine_;
};

}  // namespace veldrin
