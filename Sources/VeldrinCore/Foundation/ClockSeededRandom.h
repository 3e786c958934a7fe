#pragma once

#include <random>

#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/RandomSource.h"

namespace veldrin {

// The engine's random source when none is given: a 64-bit Mersenne Twister seeded once from
// the clock's wall time and monotonic time. Good enough to keep identifiers apart on one
// machine; the application passes the system's generator for anything stronger.
class ClockSeededRandom : public RandomSource {
  public:
    explicit ClockSeededRandom(const Clock& clock);

    Uuid uuid() override { return Uuid::random(generator_); }

  private:
    std::mt19937_64 generator_;
};

}  // namespace veldrin
