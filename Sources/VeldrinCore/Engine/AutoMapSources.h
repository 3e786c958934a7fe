#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "VeldrinCore/Model/TargetOptions.h"
#include "VeldrinCore/Targets/UA/UAChannel.h"

namespace veldrin {

// What the Auto Map screens can offer to map, as the integrations currently know it: the UA
// channel catalog, the paired Hue bridge's lights, rooms and zones, and OBS's scenes. Each
// answers from what its client last read; an integration that is not connected answers with
// an empty list.
class AutoMapSources {
  public:
    // A Hue light, room or zone: the id a mapping stores, the controls it offers (none: not
    // known, taken as every control), and its name and what it is ("Room", "Zone"; empty for a
    // light) as the screens list it.
    struct HueResourceChoice {
        std::string id;
        std::optional<std::set<HueControl>> supports;
        std::string name = {};
        std::string group = {};
        bool operator==(const HueResourceChoice&) const = default;
    };

    virtual ~AutoMapSources() = default;

    virtual std::vector<UAChannel> uaChannels() const = 0;
    virtual std::vector<HueResourceChoice> hueResources() const = 0;
    // Scene names exactly as OBS lists them.
    virtual std::vector<std::string> obsSceneNames() const = 0;
};

}  // namespace veldrin
