#include "VeldrinCore/Targets/RadioRA2/RadioRA2Output.h"

#include <array>
#include <string_view>

namespace veldrin {

bool RadioRA2Output::isSwitched() const {
    static constexpr std::array<std::string_view, 5> kSwitched{
        "NON_DIM", "NON_DIM_INC", "NON_DIM_ELV", "CCO_PULSED", "CCO_MAINTAINED"};
    for (auto switched : kSwitched) {
        if (type == switched) return true;
    }
    return false;
}

bool RadioRA2Output::isShade() const {
    return type.find("SHADE") != std::string::npos || type.find("BLIND") != std::string::npos ||
           type.find("DRAPE") != std::string::npos;
}

}  // namespace veldrin
