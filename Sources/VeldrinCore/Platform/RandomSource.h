#pragma once

#include "VeldrinCore/Foundation/Uuid.h"

namespace veldrin {

// Where new identifiers come from. The core draws no randomness of its own; the application
// passes the system's generator and tests a predictable one.
class RandomSource {
  public:
    virtual ~RandomSource() = default;

    // A new random (version 4) identifier.
    virtual Uuid uuid() = 0;
};

}  // namespace veldrin
