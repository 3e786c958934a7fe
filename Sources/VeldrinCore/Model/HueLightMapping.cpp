#include "VeldrinCore/Model/HueLightMapping.h"

namespace veldrin {

std::vector<HueControl> HueLightMapping::controlsFor(const std::string& resource) const {
    const auto found = supports.find(resource);
    if (found == supports.end()) return controls;
    // A resource that reports no controls at all still dims.
    if (found->second.empty()) {
        if (controls.empty()) return {};
        return {HueControl::brightness};
    }
    std::vector<HueControl> result;
    for (const auto control : controls) {
        if (found->second.contains(control)) result.push_back(control);
    }
    return result;
}

}  // namespace veldrin
