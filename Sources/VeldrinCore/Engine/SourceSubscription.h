#pragma once

#include <string>

#include "VeldrinCore/Foundation/Uuid.h"

namespace veldrin {

// One subscription held at a level or value service: the source key (or the mixer path it
// stands for) and the id the service gave.
struct SourceSubscription {
    std::string path;
    Uuid id;
    bool operator==(const SourceSubscription&) const = default;
};

}  // namespace veldrin
