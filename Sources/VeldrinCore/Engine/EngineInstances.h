#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Model/AppConfig.h"

namespace veldrin {

class EngineConfigChanges;

// What the device manager asks of one engine: further units of the same model, the port-name
// rule that tells the model's units apart, and the app-wide settings it shares with the main
// engine.
class EngineInstances {
  public:
    struct Uses {
        EngineConfigSource& configSource;
        const ControllerDriver& driver;
        EngineConfigChanges& configChanges;
    };

    explicit EngineInstances(Uses uses) : uses_(std::move(uses)) {}

    // The driver's port-name rule; none for a driver that finds its ports itself.
    std::optional<ControllerDriver::PortMatcher> portMatches() const;

    // Takes the connection settings of `config` when they differ from this engine's. The copy
    // adds no undo step; nothing else of `config` is taken.
    void shareAppSettings(const AppConfig& config);

  private:
    Uses uses_;
};

}  // namespace veldrin
