#pragma once

#include <random>

#include "VeldrinCore/Platform/RandomSource.h"

namespace veldrin {

// New identifiers from the system's entropy (std::random_device, which reads the kernel's
// generator), so identifiers made by two runs started at the same moment never collide.
class SystemRandomSource : public RandomSource {
  public:
    Uuid uuid() override;

  private:
    std::random_device device_;
};

}  // namespace veldrin
