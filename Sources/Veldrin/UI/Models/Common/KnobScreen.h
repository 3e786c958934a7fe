#pragma once

#include <optional>
#include <string>

namespace veldrin {

// What a control's own screen shows besides its name and value: the target's text and a
// meter level 0…1.
struct KnobScreen {
    std::optional<std::string> text;
    std::optional<double> meter;
    bool operator==(const KnobScreen&) const = default;
};

}  // namespace veldrin
