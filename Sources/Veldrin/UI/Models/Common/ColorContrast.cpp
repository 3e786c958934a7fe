#include "Veldrin/UI/Models/Common/ColorContrast.h"

#include <algorithm>
#include <cmath>

namespace veldrin::ColorContrast {

namespace {

int mixed(int top, int bottom, double share) {
    return static_cast<int>(std::lround(top * share + bottom * (1 - share)));
}

// An sRGB channel on the linear scale light adds up on.
double linear(int channel) {
    const double c = std::clamp(channel, 0, 255) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

Color8 over(const Color8& top, const Color8& bottom) {
    const double share = std::clamp(top.opacity, 0.0, 1.0);
    return {mixed(top.red, bottom.red, share), mixed(top.green, bottom.green, share),
            mixed(top.blue, bottom.blue, share), 1};
}

double luminance(const Color8& color) {
    return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

double ratio(const Color8& text, const Color8& background) {
    const double a = luminance(over(text, background));
    const double b = luminance(background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace veldrin::ColorContrast
