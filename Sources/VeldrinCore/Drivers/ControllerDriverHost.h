#pragma once

#include <optional>

#include "VeldrinCore/Drivers/ControlDisplay.h"
#include "VeldrinCore/Drivers/ControllerButtonPress.h"
#include "VeldrinCore/Drivers/ControllerEvent.h"

namespace veldrin {

struct AppConfig;

// The engine as its driver sees it. A driver calls these only on the main thread and only
// while its `host` is set.
class ControllerDriverHost {
  public:
    virtual ~ControllerDriverHost() = default;

    // The engine's current configuration; drivers read channels and mapping numbers from it
    // at each message.
    virtual const AppConfig& config() const = 0;

    // The single entry for the driver's events.
    virtual void controllerDidSend(const ControllerEvent& event) = 0;

    // What the slot's shown layer displays. Slots reach this from drivers and web pages, so
    // the engine checks the range before it reads anything.
    virtual ControlDisplay controlDisplay(int slot) const = 0;

    // True when the message was consumed as the Shift or meter button (learned, or matched
    // the configured one); false and the driver handles the message itself.
    virtual bool handleShiftButton(const ControllerButtonPress& press) = 0;

    // The layer id of the wheel open on this engine, if any; a driver sends a button press to
    // that control instead of its usual meaning.
    virtual std::optional<int> openWheelID() const = 0;

  protected:
    ControllerDriverHost() = default;
    ControllerDriverHost(const ControllerDriverHost&) = default;
    ControllerDriverHost& operator=(const ControllerDriverHost&) = default;
};

}  // namespace veldrin
