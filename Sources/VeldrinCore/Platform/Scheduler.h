#pragma once

#include <functional>

#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

// Runs callbacks later on the main loop. Intervals are in seconds of monotonic time.
class Scheduler {
  public:
    virtual ~Scheduler() = default;

    // Runs `callback` once, `seconds` from now (0 or less: on the next turn of the loop).
    virtual Task after(double seconds, std::function<void()> callback) = 0;

    // Runs `callback` every `seconds` until the returned task is cancelled.
    virtual Task every(double seconds, std::function<void()> callback) = 0;
};

}  // namespace veldrin
