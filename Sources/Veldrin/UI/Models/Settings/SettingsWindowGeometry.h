#pragma once

#include <optional>
#include <vector>

// Where the settings window goes: growing to fit its content, and whether a saved frame can
// be used again. Rectangles are in the toolkit's desktop coordinates: y grows downwards and a
// rectangle's origin is its top-left corner.
namespace veldrin::SettingsWindowGeometry {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int bottom() const { return y + height; }
    int right() const { return x + width; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Whether the two share some area (touching edges don't).
    bool intersects(const Rect& other) const;
    bool operator==(const Rect&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// The content rectangle for content that asks for `fitting`, or none when the window stays
// as it is: it is already tall enough (it never shrinks), or it is on no screen. The new
// content is `fitting` high and at least as wide as before; the window keeps its left and top
// edges, unless its bottom would pass the bottom of `visible` (the screen's available area):
// then it moves up, past the top of that area when it is taller than it. `frame` is the
// window with its decorations, `content` the area inside them.
std::optional<Rect> grown(const Rect& frame, const Rect& content, Size fitting,
                          const std::optional<Rect>& visible);

// Whether a window frame can be shown where it is: it meets some screen's available area.
bool meetsAnyScreen(const Rect& frame, const std::vector<Rect>& availableAreas);

// `frame` moved the least that puts it wholly inside the available area it shares the most
// with; along a side where it is larger than the area, only its top-left corner is kept
// inside. Unmoved when it meets no area.
Rect keptInside(const Rect& frame, const std::vector<Rect>& availableAreas);

// `size` centred in `area`.
Rect centred(Size size, const Rect& area);

}  // namespace veldrin::SettingsWindowGeometry
