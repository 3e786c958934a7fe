#include "VeldrinCore/Engine/EngineInstances.h"

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Engine/EngineConfigChanges.h"

namespace veldrin {

std::optional<ControllerDriver::PortMatcher> EngineInstances::portMatches() const {
    return uses_.driver.portMatches();
}

void EngineInstances::shareAppSettings(const AppConfig& config) {
    if (uses_.configSource.config().network == config.network) return;
    AppConfig shared = uses_.configSource.config();
    shared.network = config.network;
    uses_.configChanges.assignWithoutUndo(std::move(shared));
}

}  // namespace veldrin
