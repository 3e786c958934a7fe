#pragma once

#include <array>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/EnumTable.h"

namespace veldrin {

class KeyValueStore;

// The tray icon's seven looks, stored as text under "menuBarIconStyle".
enum class MenuBarIconStyle { veldrin, star, insignia, badge, ledStar, pointer, twister };

template <>
struct EnumTable<MenuBarIconStyle> {
    static constexpr std::array<EnumEntry<MenuBarIconStyle>, 7> entries{{
        {MenuBarIconStyle::veldrin, "veldrin", "Veldrin"},
        {MenuBarIconStyle::star, "star", "Star"},
        {MenuBarIconStyle::insignia, "insignia", "Insignia"},
        {MenuBarIconStyle::badge, "badge", "Badge"},
        {MenuBarIconStyle::ledStar, "ledStar", "LED Star"},
        {MenuBarIconStyle::pointer, "pointer", "Pointer"},
        {MenuBarIconStyle::twister, "twister", "Twister"},
    }};
};

// The tray icon as a list of shapes on an 18 × 18 canvas with the origin at the bottom left,
// y up and angles in degrees counter-clockwise from the x axis; a renderer flips y. Everything
// is drawn in one colour (the icon is a mask the desktop tints).
namespace MenuBarIcon {

inline constexpr double kSize = 18;
inline constexpr const char* kStyleKey = "menuBarIconStyle";

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Shape {
    enum class Kind {
        arc,          // `radius` around `center` from `startAngle` clockwise to `endAngle`
        disc,         // a filled circle of `radius`
        circle,       // a stroked circle of `radius`
        star,         // five points, `radius` outer and `innerRadius` inner, first point up
        badge,        // a disc of `radius` with the star cut out (even-odd fill)
        roundedRect,  // `width` × `height` centred on `center`, corners `cornerRadius`
    };
    Kind kind = Kind::disc;
    Point center;
    double radius = 0;
    double innerRadius = 0;  // star and badge: the star's inner radius
    double starRadius = 0;   // badge: the star's outer radius
    Point starCenter;        // badge: where the star is cut out
    double startAngle = 0;
    double endAngle = 0;
    double width = 0;
    double height = 0;
    double cornerRadius = 0;
    // 0 fills the shape; otherwise it is stroked this wide.
    double lineWidth = 0;
    bool roundCaps = false;   // arcs
    bool roundJoins = false;  // stroked stars
    // The shape's own opacity within the image.
    double alpha = 1;
    bool operator==(const Shape&) const = default;
};

struct Drawing {
    std::vector<Shape> shapes;  // in drawing order
    double alpha = 1;           // the whole image's opacity
    std::string description;    // the tooltip and accessible name
};

// The stored style; a missing or unknown text gives `veldrin`.
MenuBarIconStyle currentStyle(const KeyValueStore& defaults);

// The icon for a style, filled while a controller is connected and outlined or dimmed while
// none is.
Drawing drawing(bool connected, MenuBarIconStyle style);

// The star's ten corners around `center`, the first pointing straight up.
std::array<Point, 10> starPoints(Point center, double outer, double inner);

}  // namespace MenuBarIcon

}  // namespace veldrin
