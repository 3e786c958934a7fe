#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "VeldrinCore/Model/TargetOptions.h"

namespace veldrin {

// A request to map Hue lights, rooms and zones onto the controller's columns, from `bank` on.
struct HueLightMapping {
    std::vector<std::string> resources;  // Hue resource ids, in the order they are placed
    std::vector<HueControl> controls;    // the controls each resource gets, in order
    int bank = 0;
    // The controls each resource supports; a resource without an entry supports every one.
    std::map<std::string, std::set<HueControl>> supports;

    // The controls `resource` gets: the chosen ones it supports, in the chosen order; a
    // resource that lists no supported control at all gets brightness alone.
    std::vector<HueControl> controlsFor(const std::string& resource) const;

    bool operator==(const HueLightMapping&) const = default;
};

}  // namespace veldrin
