#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Published.h"

namespace veldrin {

// What each Auto Map sheet remembers while its window lives. The sheets themselves fill
// these in; a fresh window starts with nothing chosen.
struct UAMapperModel {};

struct HueMapperModel {
    Published<std::set<std::string>> chosen;        // the chosen lights, rooms and zones
    Published<std::vector<std::int64_t>> controls;  // the controls that receive them
};

struct OBSMapperModel {
    Published<std::set<std::string>> skipped;  // scenes left out
};

}  // namespace veldrin
