#pragma once

#include <optional>
#include <string>

namespace veldrin {

// A control a knob can turn or press on a UA Console channel: its path relative to the
// channel (or a whole path beginning with "/"), the label shown, and the group it is offered
// under (none for the channel's main controls).
struct UAControl {
    std::string path;
    std::string label;
    std::optional<std::string> group;
    bool operator==(const UAControl&) const = default;
};

}  // namespace veldrin
