#pragma once

#include <memory>
#include <optional>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Model/AppConfig.h"

namespace veldrin {

class ControlEngine;

// What the device manager asks of one engine: further units of the same model, the port-name
// rule that tells the model's units apart, and the app-wide settings it shares with the main
// engine.
class EngineInstances {
  public:
    explicit EngineInstances(ControlEngine& engine) : engine_(engine) {}

    // A new engine for unit `n` of this engine's model, made from the driver's numbered copy
    // and connecting to hardware when this one does; null when the model has a single unit.
    std::unique_ptr<ControlEngine> makeInstance(int n) const;

    // The driver's port-name rule; none for a driver that finds its ports itself.
    std::optional<ControllerDriver::PortMatcher> portMatches() const;

    // Takes the connection settings of `config` when they differ from this engine's. The copy
    // adds no undo step; nothing else of `config` is taken.
    void shareAppSettings(const AppConfig& config);

  private:
    ControlEngine& engine_;
};

}  // namespace veldrin
