#pragma once

#include <functional>

#include "VeldrinCore/Engine/AutoMapSources.h"

namespace veldrin {

class HueBridgeClient;
class UAMixerCatalog;

// What the Auto Map screens offer from the UA channel catalog and the Hue client. The Hue client
// is made after the engines, so it is asked for each time; OBS's scenes are answered by the
// `OBSAutoMapSources` wrapped around this.
class AppAutoMapSources : public AutoMapSources {
  public:
    AppAutoMapSources(const UAMixerCatalog& uaCatalog,
                      std::function<const HueBridgeClient*()> hueClient)
        : uaCatalog_(uaCatalog), hueClient_(std::move(hueClient)) {}

    std::vector<UAChannel> uaChannels() const override;
    std::vector<HueResourceChoice> hueResources() const override;
    std::vector<std::string> obsSceneNames() const override { return {}; }

  private:
    const UAMixerCatalog& uaCatalog_;
    std::function<const HueBridgeClient*()> hueClient_;
};

}  // namespace veldrin
