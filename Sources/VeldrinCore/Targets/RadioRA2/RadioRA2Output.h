#pragma once

#include <cstdint>
#include <string>

namespace veldrin {

// One output (a dimmed or switched load, a shade) of the repeater's project.
struct RadioRA2Output {
    std::int64_t id = 0;  // integration ID, its number in the line protocol
    std::string name;     // "Output <id>" when the project gives none
    std::string area;     // innermost enclosing area, empty when none
    std::string type;     // the project's output type as written, empty when absent

    // A load that is only on or off.
    bool isSwitched() const;
    // A shade, blind or drape (the type holds one of those words, in capitals).
    bool isShade() const;

    bool operator==(const RadioRA2Output&) const = default;
};

}  // namespace veldrin
