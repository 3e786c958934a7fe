#pragma once

#include <limits>

namespace veldrin {

// The finger on one circular touch strip, turned into whole steps. Readings are positions on a
// circle of 128. The first readings of a touch only place the finger, a jump means the finger
// was lifted and put down elsewhere, and the filtered position has to pass a whole step beyond
// the last reported one (two and a half when the direction reverses) before a step is given,
// so a resting finger does not jitter the target.
struct CircularTouch {
    // A pause this long (seconds) between readings starts a new touch.
    static constexpr double kNewTouchPause = 0.3;
    // Readings that only place a new touch.
    static constexpr int kPlacingReadings = 3;
    // A change between readings larger than this is a jump, not a movement.
    static constexpr double kJump = 20;

    double position = 0;
    double anchor = 0;
    int lastRaw = 0;
    double lastTime = -std::numeric_limits<double>::infinity();
    int readings = 0;
    int direction = 0;  // -1, 0 or 1

    // Takes reading `raw` (0–127) at time `now` (seconds) and gives the whole steps moved.
    int step(int raw, double now);
};

}  // namespace veldrin
