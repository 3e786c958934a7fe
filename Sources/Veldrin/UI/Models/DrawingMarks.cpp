#include "Veldrin/UI/Models/DrawingMarks.h"

#include <cmath>

namespace veldrin {

DrawColor DrawColor::hsv(double hue, double saturation, double brightness) {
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
    return sRGB(red + base, green + base, blue + base);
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
