#include "Veldrin/UI/Models/Common/DrawingMarks.h"

#include <cmath>

namespace veldrin {

DrawColor DrawColor::hsv(double hue, double saturation, double brightness) {
    const auto rgb = TwisterColorWheel::fromHSV(hue, saturation, brightness);
    return sRGB(rgb.red, rgb.green, rgb.blue);
}

DrawColor DrawColor::twister(int value) {
    if (value == TwisterColorWheel::off) return black(0);
    const auto rgb = TwisterColorWheel::color(value);
    return sRGB(rgb.red, rgb.green, rgb.blue);
}

int roundedWhole(double value) {
    return static_cast<int>(std::round(value));
}

}  // namespace veldrin
