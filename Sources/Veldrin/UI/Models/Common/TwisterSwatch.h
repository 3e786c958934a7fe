#pragma once

#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Drivers/Twister/TwisterColorWheel.h"

namespace veldrin {

// A Twister colour drawn as a small round swatch, and the colour menu built from swatches.
namespace TwisterSwatch {

struct Drawing {
    enum class Fill { none, black, color };

    // The circle inscribed in the image's square inset by 1 point on every side.
    double x = 0;
    double y = 0;
    double diameter = 0;
    Fill fill = Fill::none;
    TwisterColorWheel::RGB color;  // with `Fill::color`
    // The outline in the secondary text colour; 0 draws none.
    double strokeWidth = 0;

    bool operator==(const Drawing&) const = default;
};

// No value: an empty 1-point ring. 0 ("Off"): a black disc with a 0.5-point ring. Any other
// value: a disc of its colour (values outside 1…126 draw as the nearest end).
Drawing drawing(std::optional<int> value, double size);

// One row of the colour menu: its text, the colour it chooses (none for "None") and whether
// it is the current one.
struct MenuEntry {
    std::string title;
    std::optional<int> value;
    bool checked = false;
    bool operator==(const MenuEntry&) const = default;
};

// "None", "Off", then the named colours in order; the row of `current` is ticked.
std::vector<MenuEntry> menu(std::optional<int> current);

}  // namespace TwisterSwatch

}  // namespace veldrin
