#pragma once

namespace veldrin {

// An sRGB colour of 8-bit channels with an opacity from 0 (clear) to 1.
struct Color8 {
    int red = 0;
    int green = 0;
    int blue = 0;
    double opacity = 1;

    static constexpr Color8 gray(int white) { return {white, white, white, 1}; }
    // The same colour at `share` of its opacity.
    constexpr Color8 at(double share) const { return {red, green, blue, opacity * share}; }
    bool operator==(const Color8&) const = default;
};

// How well one colour reads on another, as the Web Content Accessibility Guidelines measure it:
// the ratio of the lighter colour's relative luminance to the darker one's, each plus 0.05,
// from 1 (the same) to 21 (black on white). Text needs at least 4.5 (level AA).
namespace ColorContrast {

inline constexpr double kTextMinimum = 4.5;

// `top` painted over the opaque `bottom`: the colour the eye sees, opaque.
Color8 over(const Color8& top, const Color8& bottom);

// The relative luminance of an opaque colour, 0 (black) … 1 (white).
double luminance(const Color8& color);

// The contrast of `text` (which may be see-through) on the opaque `background`.
double ratio(const Color8& text, const Color8& background);

}  // namespace ColorContrast

}  // namespace veldrin
