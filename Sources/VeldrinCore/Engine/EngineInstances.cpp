#include "VeldrinCore/Engine/EngineInstances.h"

#include "VeldrinCore/Engine/ControlEngine.h"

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
    auto& state = engine_.mutableState();
    const bool recordedUndo = state.recordsUndo;
    state.recordsUndo = false;
    engine_.modifyConfig([&](AppConfig& own) { own.network = config.network; });
    state.recordsUndo = recordedUndo;
}

}  // namespace veldrin
