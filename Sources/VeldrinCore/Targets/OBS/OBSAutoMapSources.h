#pragma once

#include "VeldrinCore/Engine/AutoMapSources.h"

namespace veldrin {

class OBSScenes;

// The Auto Map sources with OBS's part answered from the OBS connection: its scene names while
// connected, none otherwise. The other integrations' parts come from the sources it wraps
// (none: nothing to offer).
class OBSAutoMapSources : public AutoMapSources {
  public:
    explicit OBSAutoMapSources(const OBSScenes& obs, const AutoMapSources* others = nullptr)
        : obs_(obs), others_(others) {}

    std::vector<UAChannel> uaChannels() const override;
    std::vector<HueResourceChoice> hueResources() const override;
    std::vector<std::string> obsSceneNames() const override;

  private:
    const OBSScenes& obs_;
    const AutoMapSources* others_;
};

}  // namespace veldrin
