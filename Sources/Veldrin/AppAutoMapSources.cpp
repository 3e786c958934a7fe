#include "Veldrin/AppAutoMapSources.h"

#include "VeldrinCore/Targets/Hue/HueBridgeClient.h"
#include "VeldrinCore/Targets/UA/UAMixerCatalog.h"

namespace veldrin {

std::vector<UAChannel> AppAutoMapSources::uaChannels() const {
    return uaCatalog_.channels().get();
}

std::vector<AutoMapSources::HueResourceChoice> AppAutoMapSources::hueResources() const {
    const HueBridgeClient* client = hueClient_ ? hueClient_() : nullptr;
    return client ? client->hueResourceChoices() : std::vector<HueResourceChoice>{};
}

}  // namespace veldrin
