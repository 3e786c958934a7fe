#include "VeldrinCore/Drivers/Profile/CircularTouch.h"

#include <cmath>

namespace veldrin {

namespace {

constexpr double kCircle = 128;
constexpr double kHalfCircle = 64;
constexpr double kFollow = 0.5;  // the position follows each reading half-way
constexpr double kStepThreshold = 1.0;
constexpr double kReverseThreshold = 2.5;

// The shortest signed distance around the circle, −64…64.
double wrap(double distance) {
    double d = std::fmod(distance, kCircle);
    if (d > kHalfCircle) d -= kCircle;
    if (d < -kHalfCircle) d += kCircle;
    return d;
}

}  // namespace

int CircularTouch::step(int raw, double now) {
    if (now - lastTime >= kNewTouchPause) {
        readings = 0;
        direction = 0;
    }
    ++readings;
    const double reading = raw;
    int steps = 0;
    if (readings <= kPlacingReadings || std::abs(wrap(reading - lastRaw)) > kJump) {
        position = reading;
        anchor = reading;
    } else {
        position = std::fmod(position + wrap(reading - position) * kFollow + kCircle, kCircle);
        const double travel = wrap(position - anchor);
        const int sign = travel > 0 ? 1 : -1;
        const double threshold =
            direction != 0 && direction != sign ? kReverseThreshold : kStepThreshold;
        if (std::abs(travel) >= threshold) {
            steps = static_cast<int>(std::trunc(travel));
            anchor = std::fmod(anchor + steps + kCircle, kCircle);
            direction = sign;
        }
    }
    lastRaw = raw;
    lastTime = now;
    return steps;
}

}  // namespace veldrin
