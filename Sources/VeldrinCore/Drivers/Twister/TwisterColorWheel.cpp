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

namespace {

constexpr double kScreenSaturation = 0.85;

}  // namespace

// The standard hexcone conversion; the hue wraps around the wheel.
RGB fromHSV(double hue, double saturation, double brightness) {
    double fraction = std::fmod(hue, 1.0);
    if (!std::isfinite(fraction)) fraction = 0;
    if (fraction < 0) fraction += 1;
    const double sector = fraction * 6.0;
    const double chroma = brightness * saturation;
    const double second = chroma * (1.0 - std::fabs(std::fmod(sector, 2.0) - 1.0));
    const double base = brightness - chroma;
    double red = 0;
    double green = 0;
    double blue = 0;
    switch (static_cast<int>(sector) % 6) {
        case 0:
            red = chroma, green = second;
            break;
        case 1:
            red = second, green = chroma;
            break;
        case 2:
            green = chroma, blue = second;
            break;
        case 3:
            green = second, blue = chroma;
            break;
        case 4:
            red = second, blue = chroma;
            break;
        default:
            red = chroma, blue = second;
            break;
    }
    return {red + base, green + base, blue + base};
}

RGB color(int value) {
    return fromHSV(hue(value), kScreenSaturation, 1.0);
}

bool prefersLightText(int value) {
    if (value == off) return true;
    const RGB rgb = color(value);
    return 0.2126 * rgb.red + 0.7152 * rgb.green + 0.0722 * rgb.blue < 0.5;
}

}  // namespace veldrin::TwisterColorWheel
