#pragma once

#include <functional>
#include <optional>

#include "VeldrinCore/Model/TargetStatus.h"

namespace veldrin {

// What a control drives: the engine hands a target every turn and press of its control and
// listens to what the target reports back.
//
// Targets are objects with identity: the engine holds them by std::shared_ptr, compares them by
// address, and its callbacks hold them weakly so a report from a replaced target is ignored.
// They are never copied or moved. The companion interfaces (ValueTextReportingTarget and the
// others) derive virtually from this one, so one class can offer several of them and the engine
// finds them with std::dynamic_pointer_cast.
//
// The engine sets the callbacks before `start()` and never reads them back; an unset callback
// is empty, and a target checks it before calling. Everything runs on the main thread.
class ControlTarget {
  public:
    ControlTarget() = default;
    ControlTarget(const ControlTarget&) = delete;
    ControlTarget& operator=(const ControlTarget&) = delete;
    virtual ~ControlTarget() = default;

    // The level, 0…1, after it changed from outside (the other application, the device,
    // another control).
    std::function<void(double)> onExternalChange;
    // The target's on/off state (muted, playing, scene active…); drives the switch LED.
    std::function<void(bool)> onIndicatorChange;
    // The current status line, or no status to clear it. Failures are reported here, never
    // raised to the engine.
    std::function<void(std::optional<TargetStatus>)> onStatusChange;

    // Called once, after the callbacks are set and the target is installed.
    virtual void start() = 0;
    // Called once, when the engine discards the target: end subscriptions, timers and tasks.
    virtual void stop() = 0;
    // The control was turned to `level`, 0…1.
    virtual void encoderChanged(double level) = 0;
    virtual void pushChanged(bool isPressed) = 0;
    // A saved scene is recalled. By default a stored level is applied as a turn and the on
    // state is ignored.
    virtual void recall(std::optional<double> value, std::optional<bool> isOn);
};

}  // namespace veldrin
