#pragma once

#include <array>
#include <optional>
#include <string_view>

// Twister colour values are the one vocabulary for control colours, whatever the controller:
// one MIDI data value where 0 is no colour and 1…126 are the hues of one turn of the colour
// wheel. A hue is a fraction 0…1 of a full turn (0 = red, 1/3 = green, 2/3 = blue).
namespace veldrin::TwisterColorWheel {

inline constexpr int off = 0;
inline constexpr int defaultOn = 1;  // blue

struct ColorValueRange {
    int lowerBound;
    int upperBound;

    constexpr bool contains(int value) const { return value >= lowerBound && value <= upperBound; }
};

// The colour values that are hues; 127 is not one of them.
inline constexpr ColorValueRange range{1, 126};

struct NamedColor {
    std::string_view name;
    int value;
};

// The colours offered by name, in menu order.
inline constexpr std::array<NamedColor, 15> named{{
    {"Blue", 1},
    {"Azure", 11},
    {"Cyan", 22},
    {"Teal", 29},
    {"Green", 43},
    {"Lime", 53},
    {"Yellow", 64},
    {"Amber", 69},
    {"Orange", 74},
    {"Red", 84},
    {"Rose", 91},
    {"Pink", 98},
    {"Magenta", 105},
    {"Purple", 112},
    {"Violet", 119},
}};

// The hue, 0 ≤ hue < 1, of a colour value clamped to 1…126. Values 1 and 126 are both blue;
// the hue falls 2.88 degrees a step.
double hue(int value);

// No hue for an absent value or `off`, else `hue(value)`.
std::optional<double> tintHue(std::optional<int> value);

// The colour value 1…126 nearest to `hue`; hues outside 0…1 wrap around the wheel. A hue
// that is not a finite number gives `defaultOn`.
int value(double hue);

// "Off" for 0, else the name of the nearest named colour (ties go to the earlier entry).
// Values are not clamped: below 1 is "Blue", above 119 "Violet".
std::string_view name(int value);

// An opaque colour in sRGB, each channel 0…1.
struct RGB {
    double red = 0;
    double green = 0;
    double blue = 0;
    bool operator==(const RGB&) const = default;
};

// An opaque colour from a hue (a fraction of a turn, wrapped onto 0…1), saturation and
// brightness, each 0…1.
RGB fromHSV(double hue, double saturation, double brightness);

// How a Twister colour looks on screen: the hue of the value clamped to 1…126 at saturation
// 0.85 and full brightness.
RGB color(int value);

// Whether text on the colour reads better light: true for off, else when the colour's
// luminance (0.2126 R + 0.7152 G + 0.0722 B) is below 0.5.
bool prefersLightText(int value);

}  // namespace veldrin::TwisterColorWheel
