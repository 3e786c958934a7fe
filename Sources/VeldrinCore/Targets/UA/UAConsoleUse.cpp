#include "VeldrinCore/Targets/UA/UAConsoleUse.h"

#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin::UAConsoleUse {

bool usesUAConsole(const std::vector<ControlEngine*>& engines) {
    for (const ControlEngine* engine : engines) {
        const AppConfig& config = engine->config();
        for (std::int64_t id = 0; id < 2 * AppConfig::slotCount; ++id) {
            if (config.mapping(id).kind == TargetKind::uaConsole) return true;
        }
    }
    return false;
}

bool loadsCatalogAtLaunch(const std::vector<ControlEngine*>& engines,
                          const KeyValueStore& defaults) {
    return !defaults.boolValue(kOfferDismissedKey).value_or(false) || usesUAConsole(engines);
}

}  // namespace veldrin::UAConsoleUse
