#include "VeldrinCore/Engine/EngineInstances.h"

#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineConfigChanges.h"

namespace veldrin {

std::unique_ptr<ControlEngine> EngineInstances::makeInstance(int n) const {
    auto driver = engine_.driver().numbered(n);
    if (!driver) return nullptr;
    return std::make_unique<ControlEngine>(std::move(driver), engine_.connectsToHardware(),
                                           engine_.services());
}

std::optional<ControllerDriver::PortMatcher> EngineInstances::portMatches() const {
    return engine_.driver().portMatches();
}

void EngineInstances::shareAppSettings(const AppConfig& config) {
    if (engine_.config().network == config.network) return;
    AppConfig shared = engine_.config();
    shared.network = config.network;
    engine_.configChanges().assignWithoutUndo(std::move(shared));
}

}  // namespace veldrin
