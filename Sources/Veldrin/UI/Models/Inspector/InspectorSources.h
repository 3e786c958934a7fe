#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Targets/Hue/HueResource.h"
#include "VeldrinCore/Targets/UA/UAChannel.h"

namespace veldrin {

class AudioOutputs;

// The outside lists the inspector's rows read as they are drawn: UA Console's channels, the
// Hue bridge's lights, OBS's scenes and the sound server's outputs. A missing source answers
// as an integration that knows nothing yet.
struct InspectorSources {
    // The catalogued UA Console channel with this path.
    std::function<const UAChannel*(const std::string& path)> uaChannel;
    std::function<std::vector<HueResource>()> hueResources;
    // OBS's scenes in OBS's order, and its program scene.
    std::function<std::vector<std::string>()> obsScenes;
    std::function<std::optional<std::string>()> obsCurrentScene;
    const AudioOutputs* outputs = nullptr;

    const UAChannel* channel(const std::string& path) const {
        return uaChannel ? uaChannel(path) : nullptr;
    }
    std::vector<HueResource> hue() const {
        return hueResources ? hueResources() : std::vector<HueResource>{};
    }
    std::vector<std::string> scenes() const {
        return obsScenes ? obsScenes() : std::vector<std::string>{};
    }
    std::optional<std::string> currentScene() const {
        return obsCurrentScene ? obsCurrentScene() : std::nullopt;
    }
};

}  // namespace veldrin
