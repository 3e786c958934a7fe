#pragma once

#include <string>

namespace veldrin {

// One Hue bridge as discovery finds it: its id (lower case, as its certificate names it),
// its name, and the address or host name by which it was reached.
struct HueBridgeInfo {
    std::string id;
    std::string name;
    std::string host;

    bool operator==(const HueBridgeInfo&) const = default;
};

}  // namespace veldrin
