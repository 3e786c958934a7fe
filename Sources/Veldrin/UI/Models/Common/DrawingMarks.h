#pragma once

#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Drivers/Twister/TwisterColorWheel.h"

// The vocabulary of the dashboard's drawings: what a control looks like, as plain values that
// a painter draws in order and tests read. Coordinates have the origin at the top left and y
// growing downwards; angles are degrees from the positive x axis towards the positive y axis,
// so they grow clockwise on screen and 90° points straight down.
namespace veldrin {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const Rect&) const = default;

    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double shorterSide() const { return width < height ? width : height; }
    // The rectangle shrunk by `d` on every side (grown for a negative `d`).
    Rect insetBy(double d) const { return {x + d, y + d, width - 2 * d, height - 2 * d}; }
};

// A colour as the drawing names it: an opaque sRGB colour, or one of the appearance's own
// colours (the text colour, the secondary text colour, the highlight), each at an opacity.
struct DrawColor {
    enum class Kind { rgb, primary, secondary, accent };

    Kind kind = Kind::rgb;
    TwisterColorWheel::RGB rgb;  // with `Kind::rgb`
    double opacity = 1;
    bool operator==(const DrawColor&) const = default;

    static DrawColor gray(double white, double opacity = 1) {
        return {Kind::rgb, {white, white, white}, opacity};
    }
    static DrawColor sRGB(double red, double green, double blue, double opacity = 1) {
        return {Kind::rgb, {red, green, blue}, opacity};
    }
    static DrawColor white(double opacity = 1) { return gray(1, opacity); }
    static DrawColor black(double opacity = 1) { return gray(0, opacity); }
    static DrawColor primary(double opacity = 1) { return {Kind::primary, {}, opacity}; }
    static DrawColor secondary(double opacity = 1) { return {Kind::secondary, {}, opacity}; }
    static DrawColor accent(double opacity = 1) { return {Kind::accent, {}, opacity}; }
    // A colour of hue 0…1 (wrapping), saturation and brightness, opaque.
    static DrawColor hsv(double hue, double saturation, double brightness);
    // The on-screen look of a Twister colour value: clear for 0, else its hue at
    // saturation 0.85 and full brightness.
    static DrawColor twister(int value);
    // The colour of an LED that reports hue `hue`: saturation 0.85, full brightness.
    static DrawColor led(double hue) { return hsv(hue, 0.85, 1.0); }

    // The same colour with its opacity multiplied by `factor`.
    DrawColor times(double factor) const {
        DrawColor copy = *this;
        copy.opacity *= factor;
        return copy;
    }
};

// A halo of a colour around what is drawn: the glow of a lit light, or a drop shadow.
struct Glow {
    DrawColor color;
    double radius = 0;
    double dx = 0;
    double dy = 0;
    bool operator==(const Glow&) const = default;
};

struct Shape {
    enum class Kind {
        ellipse,      // inscribed in `rect`
        roundedRect,  // `rect` with corner radius `corner`
        polygon,      // `points`, closed
        arc,          // radius `radius` about `center`, from `startDegrees` to `endDegrees`
        line,         // from points[0] to points[1]
    };

    Kind kind = Kind::ellipse;
    Rect rect;
    double corner = 0;
    std::vector<Point> points;
    Point center;
    double radius = 0;
    double startDegrees = 0;
    double endDegrees = 0;
    // Turned clockwise by this many degrees about `pivot`.
    double rotationDegrees = 0;
    Point pivot;
    bool operator==(const Shape&) const = default;

    static Shape ellipse(Rect rect) {
        Shape shape;
        shape.rect = rect;
        return shape;
    }
    static Shape circle(Point center, double radius) {
        return ellipse({center.x - radius, center.y - radius, 2 * radius, 2 * radius});
    }
    static Shape roundedRect(Rect rect, double corner) {
        Shape shape;
        shape.kind = Kind::roundedRect;
        shape.rect = rect;
        shape.corner = corner;
        return shape;
    }
    static Shape polygon(std::vector<Point> points) {
        Shape shape;
        shape.kind = Kind::polygon;
        shape.points = std::move(points);
        return shape;
    }
    static Shape arc(Point center, double radius, double startDegrees, double endDegrees) {
        Shape shape;
        shape.kind = Kind::arc;
        shape.center = center;
        shape.radius = radius;
        shape.startDegrees = startDegrees;
        shape.endDegrees = endDegrees;
        return shape;
    }
    static Shape line(Point from, Point to) {
        Shape shape;
        shape.kind = Kind::line;
        shape.points = {from, to};
        return shape;
    }
};

// A radial gradient from `from` at `center` to `to` at `radius`, filling a shape.
struct RadialGradient {
    DrawColor from;
    DrawColor to;
    Point center;
    double radius = 0;
    bool operator==(const RadialGradient&) const = default;
};

// One shape, filled and/or stroked, optionally glowing.
struct Mark {
    Shape shape;
    std::optional<DrawColor> fill;
    std::optional<RadialGradient> gradient;  // fills instead of `fill`
    std::optional<DrawColor> stroke;
    double lineWidth = 0;
    bool roundCaps = false;
    bool strokesInside = false;  // the stroke stays within the shape's edge
    std::optional<Glow> glow;
    bool operator==(const Mark&) const = default;
};

struct TextMark {
    enum class Weight { regular, medium, semibold, bold };
    enum class Alignment { center, leading };

    std::string text;
    double size = 0;
    Weight weight = Weight::regular;
    bool monospacedDigits = false;
    bool rounded = false;
    DrawColor color;
    Rect frame;  // the text is laid out in this frame
    Alignment alignment = Alignment::center;
    int maxLines = 1;
    double minimumScale = 1;
    // Turned clockwise by this many degrees about the frame's centre.
    double rotationDegrees = 0;
    bool operator==(const TextMark&) const = default;
};

// Rounded to the nearest whole number, halves away from zero: the one rounding of every
// number the drawings show or speak.
int roundedWhole(double value);

}  // namespace veldrin
