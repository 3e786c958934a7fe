#include "VeldrinCore/Drivers/Twister/TwisterColorWheel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace veldrin::TwisterColorWheel {

namespace {

constexpr double kDegrees = 360.0;
constexpr double kHueSteps = 125.0;  // steps between value 1 and value 126, one full turn
constexpr double kBlueDegrees = 240.0;

}  // namespace

// The arithmetic runs in this exact order so that value(hue(v)) gives v back.
double hue(int value) {
    const double k = std::clamp(value, range.lowerBound, range.upperBound) - 1;
    const double degrees = k / -kHueSteps * kDegrees + kBlueDegrees + 2 * kDegrees;
    return std::fmod(degrees, kDegrees) / kDegrees;
}

std::optional<double> tintHue(std::optional<int> value) {
    if (!value || *value == off) return std::nullopt;
    return hue(*value);
}

int value(double hue) {
    const double scaled = hue * kDegrees;
    // A non-finite hue (or one so large that scaling overflows) has no place on the wheel;
    // converting the NaN it would produce to an int is undefined behaviour.
    if (!std::isfinite(scaled)) return defaultOn;
    const double d = std::fmod(scaled, kDegrees);  // −360 < d ≤ 0 for a negative hue
    const double x = std::fmod(kBlueDegrees - d + 2 * kDegrees, kDegrees);
    return static_cast<int>(std::round(x / kDegrees * kHueSteps)) + 1;
}

std::string_view name(int value) {
    if (value == off) return "Off";
    // Distances in 64 bits: the difference of two ints can overflow an int.
    auto distance = [value](const NamedColor& color) {
        return std::llabs(static_cast<long long>(color.value) - value);
    };
    const NamedColor* best = &named.front();
    for (const auto& color : named) {
        if (distance(color) < distance(*best)) best = &color;
    }
    return best->name;
}

}  // namespace veldrin::TwisterColorWheel
