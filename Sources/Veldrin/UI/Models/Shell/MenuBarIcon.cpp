#include "Veldrin/UI/Models/Shell/MenuBarIcon.h"

#include <cmath>
#include <numbers>

#include "Veldrin/UI/Models/Settings/AppearancePreferences.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin::MenuBarIcon {

namespace {

constexpr Point kCenter{9, 9};
constexpr double kDimmedRing = 0.55;
constexpr double kStarOutline = 1.1;

Point offset(Point point, double dx, double dy) {
    return {point.x + dx, point.y + dy};
}

Point onCircle(Point center, double radius, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    return {center.x + radius * std::cos(radians), center.y + radius * std::sin(radians)};
}

Shape star(Point center, double outer, double inner, bool connected) {
    Shape shape;
    shape.kind = Shape::Kind::star;
    shape.center = center;
    shape.radius = outer;
    shape.innerRadius = inner;
    if (!connected) {
        shape.lineWidth = kStarOutline;
        shape.roundJoins = true;
    }
    return shape;
}

Shape arc(double radius, double from, double to, double ringAlpha) {
    Shape shape;
    shape.kind = Shape::Kind::arc;
    shape.center = kCenter;
    shape.radius = radius;
    shape.startAngle = from;
    shape.endAngle = to;
    shape.lineWidth = 1.7;
    shape.roundCaps = true;
    shape.alpha = ringAlpha;
    return shape;
}

Shape disc(Point center, double radius, double alpha) {
    Shape shape;
    shape.kind = Shape::Kind::disc;
    shape.center = center;
    shape.radius = radius;
    shape.alpha = alpha;
    return shape;
}

Shape circle(Point center, double radius, double lineWidth) {
    Shape shape;
    shape.kind = Shape::Kind::circle;
    shape.center = center;
    shape.radius = radius;
    shape.lineWidth = lineWidth;
    return shape;
}

void addVeldrin(Drawing& drawing, bool connected, double ringAlpha) {
    drawing.shapes.push_back(arc(7.2, 225, -45, ringAlpha));
    drawing.shapes.push_back(disc(offset(kCenter, 5.0912, 5.0912), 3.8 / 2, ringAlpha));
    drawing.shapes.push_back(star(kCenter, 4.3, 1.8, connected));
}

void addInsignia(Drawing& drawing, bool connected, double ringAlpha) {
    for (int k = 0; k < 16; ++k) {
        drawing.shapes.push_back(disc(onCircle(kCenter, 7.6, 22.5 * k), 1.7 / 2, ringAlpha));
    }
    drawing.shapes.push_back(star(kCenter, 5.0, 2.1, connected));
}

void addBadge(Drawing& drawing, bool connected) {
    const Point starCenter = offset(kCenter, 0, -0.3);
    if (connected) {
        Shape badge;
        badge.kind = Shape::Kind::badge;
        badge.center = kCenter;
        badge.radius = 8;
        badge.starRadius = 5.4;
        badge.starCenter = starCenter;
        badge.innerRadius = 2.3;
        drawing.shapes.push_back(badge);
        return;
    }
    drawing.shapes.push_back(circle(kCenter, 8, 1.3));
    drawing.shapes.push_back(star(starCenter, 5.4, 2.3, false));
}

void addLEDStar(Drawing& drawing, bool connected, double ringAlpha) {
    for (int k = 0; k <= 10; ++k) {
        const double radius = k < 8 ? 1.3 : 0.75;
        drawing.shapes.push_back(disc(onCircle(kCenter, 7.4, 225 - 27.0 * k), radius, ringAlpha));
    }
    drawing.shapes.push_back(star(kCenter, 4.2, 1.8, connected));
}

void addPointer(Drawing& drawing, bool connected, double ringAlpha) {
    drawing.shapes.push_back(arc(6.3, 225, 82, ringAlpha));
    drawing.shapes.push_back(arc(6.3, 8, -45, ringAlpha));
    drawing.shapes.push_back(star(offset(kCenter, 4.4548, 4.4548), 3.3, 1.4, connected));
}

// A miniature controller with four knobs; only the image's alpha tells the connection.
void addTwister(Drawing& drawing, bool connected) {
    Shape body;
    body.kind = Shape::Kind::roundedRect;
    body.center = kCenter;
    body.width = 14;
    body.height = 16;
    body.cornerRadius = 3;
    body.lineWidth = 1.4;
    drawing.shapes.push_back(body);
    for (double dy : {-3.6, 3.6}) {
        for (double dx : {-3.2, 3.2}) {
            drawing.shapes.push_back(circle(offset(kCenter, dx, dy), 4.2 / 2, 1.2));
        }
    }
    if (!connected) drawing.alpha = 0.5;
}

}  // namespace

MenuBarIconStyle currentStyle(const KeyValueStore& defaults) {
    return AppearancePreferences::menuBarIcon(defaults);
}

std::array<Point, 10> starPoints(Point center, double outer, double inner) {
    std::array<Point, 10> points;
    for (int k = 0; k < 10; ++k) {
        points[k] = onCircle(center, k % 2 == 0 ? outer : inner, 90 + 36.0 * k);
    }
    return points;
}

Drawing drawing(bool connected, MenuBarIconStyle style) {
    Drawing drawing;
    drawing.description = connected ? "Veldrin" : "Veldrin (no controller connected)";
    const double ringAlpha = connected ? 1.0 : kDimmedRing;
    switch (style) {
        case MenuBarIconStyle::veldrin:
            addVeldrin(drawing, connected, ringAlpha);
            break;
        case MenuBarIconStyle::star:
            drawing.shapes.push_back(star(offset(kCenter, 0, -0.4), 8.4, 3.5, connected));
            break;
        case MenuBarIconStyle::insignia:
            addInsignia(drawing, connected, ringAlpha);
            break;
        case MenuBarIconStyle::badge:
            addBadge(drawing, connected);
            break;
        case MenuBarIconStyle::ledStar:
            addLEDStar(drawing, connected, ringAlpha);
            break;
        case MenuBarIconStyle::pointer:
            addPointer(drawing, connected, ringAlpha);
            break;
        case MenuBarIconStyle::twister:
            addTwister(drawing, connected);
            break;
    }
    return drawing;
}

}  // namespace veldrin::MenuBarIcon
