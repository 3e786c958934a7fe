#pragma once

#include <string>
#include <vector>

namespace veldrin {

// One UAD Console channel as the channel catalog lists it, with what the engine reads of it:
// its UA Mixer Engine path (also its identity) and the names of its sends, whose positions
// (from 0) are their numbers in control paths ("sends/<n>/…").
struct UAChannel {
    std::string path;
    std::vector<std::string> sends;
    bool operator==(const UAChannel&) const = default;
};

}  // namespace veldrin
