#include "Veldrin/UI/Models/Dashboard/UAMapOffer.h"

#include <algorithm>
#include <utility>

#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

bool UAMapOffer::usesUA(const DeviceManager& devices) {
    return usesUA(*devices.engines());
}

bool UAMapOffer::usesUA(const std::vector<ControlEngine*>& engines) {
    for (const ControlEngine* engine : engines) {
        if (mapsUA(*engine)) return true;
    }
    return false;
}

// Every layer id of both layers: a Shift-layer mapping alone counts too. Read in place (a
// missing entry is a factory mapping, which targets nothing).
bool UAMapOffer::mapsUA(const ControlEngine& engine) {
    const AppConfig& config = engine.config();
    const auto mapsIn = [](const MappingLayer& layer) {
        const auto count = std::min<std::size_t>(layer.size(), AppConfig::slotCount);
        for (std::size_t index = 0; index < count; ++index) {
            if (layer[index].kind == TargetKind::uaConsole) return true;
        }
        return false;
    };
    return mapsIn(config.mappings) || mapsIn(config.shiftMappings);
}

UAMapOffer::UAMapOffer(KeyValueStore& defaults, const DeviceManager* devices,
                       std::function<std::size_t()> uaChannelCount)
    : defaults_(defaults), devices_(devices), uaChannelCount_(std::move(uaChannelCount)) {}

bool UAMapOffer::showsBanner(const ControlEngine& shown) const {
    if (defaults_.boolValue(kDismissedKey).value_or(false)) return false;
    if (!uaChannelCount_ || uaChannelCount_() == 0) return false;
    if (shown.layout().configKey == kPluginConfigKey) return false;
    return !(devices_ ? usesUA(*devices_) : mapsUA(shown));
}

void UAMapOffer::map(PanelState& panel) {
    panel.setShowsUAMapper(true);
}

void UAMapOffer::dismiss() {
    defaults_.setBool(kDismissedKey, true);
}

}  // namespace veldrin
