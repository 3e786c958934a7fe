#include "VeldrinCore/Targets/OBS/OBSAutoMapSources.h"

#include "VeldrinCore/Targets/OBS/OBSScenes.h"

namespace veldrin {

std::vector<UAChannel> OBSAutoMapSources::uaChannels() const {
    return others_ ? others_->uaChannels() : std::vector<UAChannel>{};
}

std::vector<AutoMapSources::HueResourceChoice> OBSAutoMapSources::hueResources() const {
    return others_ ? others_->hueResources() : std::vector<HueResourceChoice>{};
}

std::vector<std::string> OBSAutoMapSources::obsSceneNames() const {
    return obs_.isConnected() ? obs_.scenes() : std::vector<std::string>{};
}

}  // namespace veldrin
