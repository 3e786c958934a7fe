#pragma once

#include <string>
#include <vector>

#include "VeldrinCore/Engine/AutoMapSources.h"

namespace veldrin::test {

// Auto Map sources that answer with the lists a test sets.
class FakeAutoMapSources : public AutoMapSources {
  public:
    std::vector<UAChannel> channels;
    std::vector<HueResourceChoice> resources;
    std::vector<std::string> scenes;

    std::vector<UAChannel> uaChannels() const override { return channels; }
    std::vector<HueResourceChoice> hueResources() const override { return resources; }
    std::vector<std::string> obsSceneNames() const override { return scenes; }
};

}  // namespace veldrin::test
