#include "Veldrin/UI/Models/Common/LEDRingView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace veldrin {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

Point onCircle(Point center, double radius, double degrees) {
    const double radians = degrees * kRadiansPerDegree;
    return {center.x + radius * std::cos(radians), center.y + radius * std::sin(radians)};
}

Mark filled(Shape shape, DrawColor color) {
    Mark mark;
    mark.shape = std::move(shape);
    mark.fill = color;
    return mark;
}

Mark stroked(Shape shape, DrawColor color, double width, bool roundCaps = true) {
    Mark mark;
    mark.shape = std::move(shape);
    mark.stroke = color;
    mark.lineWidth = width;
    mark.roundCaps = roundCaps;
    return mark;
}

// Shapes whose pad size is 0.6 of the side.
bool isSmallShape(std::string_view shape) {
    return shape == "small" || shape == "smallSquare" || shape == "triangle" ||
           shape == "triangleLeft" || shape == "triangleUp" || shape == "triangleDown";
}

}  // namespace

LEDRingView::Drawing LEDRingView::drawing() const {
    if (isPad) return Drawing::pad;
    if (isFader) return Drawing::fader;
    return Drawing::ring;
}

std::string LEDRingView::accessibilityLabel() const {
    switch (drawing()) {
        case Drawing::pad:
            return switchLED == true ? "Pad, on" : "Pad";
        case Drawing::fader:
            // Cut toward zero, as the inspector header's percentage: 126 says 99, never 100.
            if (!isValueKnown) return "Fader, level unknown";
            return "Fader at " + std::to_string(value * 100 / 127) + " percent";
        case Drawing::ring:
            break;
    }
    if (!isValueKnown) return "Value unknown";
    return "Value " + std::to_string(value) + " of 127";
}

std::array<double, LEDRingView::ledCount> LEDRingView::ledLevels() const {
    std::array<double, ledCount> levels{};
    if (!isValueKnown) return levels;
    const double v = value / 127.0 * 10;
    for (int i = 0; i < ledCount; ++i) {
        double t = 0;
        switch (style) {
            case RingStyle::dot:
                t = roundedWhole(v) == i ? 1 : 0;
                break;
            case RingStyle::bar:
                t = std::round(v) >= i ? 1 : 0;
                break;
            case RingStyle::blendedBar:
                t = v - i >= 0 ? 1 : std::max(v - i + 1, 0.0);
                break;
            case RingStyle::spread:
                t = std::abs(i - 5) <= std::round(v * 0.5) ? 1 : 0;
                break;
        }
        levels[static_cast<std::size_t>(i)] = t;
    }
    return levels;
}

std::string LEDRingView::valueText() const {
    if (!isValueKnown) return "\u2013";
    return std::to_string(roundedWhole(value / 127.0 * 100));
}

std::optional<DrawColor> LEDRingView::switchLEDColor() const {
    if (switchLED == true) {
        if (switchColor) return switchColor;
        if (onColor) return onColor;
        return DrawColor::white(0.85);
    }
    if (!offColor) return std::nullopt;
    if (switchLED == false) return offColor->times(0.8);
    return offColor->times(isDimmed ? 0.55 : 0.8);
}

LEDRingView::Ring LEDRingView::ring(double width, double height) const {
    const double m = std::min(width, height);
    const double radius = m * 0.5 - 7;
    const double unit = m * 0.045;
    const Point center{width / 2, height / 2};
    const double capRadius = radius - 2.6 * unit;

    Ring drawing;
    drawing.background = filled(Shape::ellipse(Rect{0, 0, width, height}.insetBy(1)),
                                fillsPlace ? DrawColor::primary(0.04) : DrawColor::gray(0.1));
    drawing.cap = filled(Shape::circle(center, capRadius),
                         fillsPlace ? DrawColor::primary(0.14) : DrawColor::gray(0.2));

    if (knobStyle == "ring") {
        const auto levels = ledLevels();
        for (int i = 0; i < ledCount; ++i) {
            // LED 0 at the lower left, LED 5 at the top, LED 10 at the lower right.
            const double phi = (-135.0 + i * 27.0) * kRadiansPerDegree;
            const Point at{center.x + radius * std::sin(phi), center.y - radius * std::cos(phi)};
            const double b = levels[static_cast<std::size_t>(i)] * (isDimmed ? 0.45 : 1.0);
            Mark led = filled(Shape::circle(at, unit), DrawColor::gray(0.22 + 0.78 * b));
            if (b > 0.05 && !isDimmed) led.glow = Glow{DrawColor::white(0.8 * b), 3};
            drawing.leds.push_back(std::move(led));
            drawing.brightness.push_back(b);
        }
    } else {
        drawing.plainKnob = plainKnob(center, radius, capRadius);
    }

    if (const auto color = switchLEDColor(); color && !isBlinkDark && showsSwitch) {
        // 44° centred on the bottom, in the gap of the LED ring.
        Mark arc = stroked(Shape::arc(center, radius, 68, 112), *color, 1.6 * unit);
        if (switchLED == true) arc.glow = Glow{*color, 4};
        drawing.switchLED = std::move(arc);
    }

    TextMark& text = drawing.value;
    text.text = valueText();
    text.size = m * 0.16;
    text.weight = TextMark::Weight::medium;
    text.rounded = true;
    text.monospacedDigits = true;
    const double opacity = isDimmed ? 0.45 : 0.85;
    text.color = fillsPlace ? DrawColor::primary(opacity) : DrawColor::white(opacity);
    text.frame = {0, 0, width, height};
    return drawing;
}

std::vector<Mark> LEDRingView::plainKnob(Point center, double ringRadius, double capRadius) const {
    const DrawColor track = fillsPlace ? DrawColor::primary(0.3) : DrawColor::gray(0.3);
    const DrawColor base = onColor      ? *onColor
                           : fillsPlace ? DrawColor::primary()
                                        : DrawColor::white();
    const DrawColor accent = base.times(isDimmed ? 0.4 : 0.9);
    const bool isEncoder = knobStyle == "encoder";

    std::vector<Mark> marks;
    marks.push_back(stroked(isEncoder ? Shape::arc(center, ringRadius, 0, 360)
                                      : Shape::arc(center, ringRadius, 135, 405),
                            track, 2.5));
    if (!isValueKnown) return marks;
    const double theta = 135.0 + value / 127.0 * 270.0;
    if (isEncoder) {
        Mark dot = filled(Shape::circle(onCircle(center, ringRadius, theta), 3.5), accent);
        if (!isDimmed) dot.glow = Glow{(onColor ? *onColor : DrawColor::white()).times(0.6), 3};
        marks.push_back(std::move(dot));
    } else {
        marks.push_back(stroked(Shape::arc(center, ringRadius, 135, theta), accent, 2.5));
        marks.push_back(stroked(Shape::line(onCircle(center, 0.45 * capRadius, theta),
                                            onCircle(center, 0.95 * capRadius, theta)),
                                accent, 2));
    }
    return marks;
}

LEDRingView::Fader LEDRingView::fader(double width, double height) const {
    Fader drawing;
    drawing.slot =
        filled(Shape::roundedRect({width / 2 - 3, 4, 6, height - 8}, 3), DrawColor::gray(0.18));
    if (!isValueKnown) return drawing;
    const double f = value / 127.0;
    const double length = height - 8;
    const double top = (height - 4) - length * f;
    drawing.fill = filled(Shape::roundedRect({width / 2 - 3, top, 6, length * f}, 3),
                          DrawColor::accent(isDimmed ? 0.35 : 0.9));
    drawing.thumb = filled(Shape::roundedRect({width / 2 - 11, top - 3, 22, 6}, 2),
                           DrawColor::gray(isDimmed ? 0.45 : 0.85));
    return drawing;
}

std::optional<DrawColor> LEDRingView::litPadColor() const {
    if (switchColor) return switchColor;
    if (onColor) return onColor;
    return DrawColor::accent();
}

LEDRingView::Pad LEDRingView::pad(double width, double height) const {
    const double m = std::min(width, height);
    const double s = fillsPlace ? m - 2 : m - 10;
    double padWidth = s;
    double padHeight = s;
    if (fillsPlace) {
        padWidth = width - 2;
        padHeight = height - 2;
    } else if (padShape == "wide") {
        padHeight = 0.42 * s;
    } else if (padShape == "tall") {
        padWidth = 0.42 * s;
    } else if (isSmallShape(padShape)) {
        padWidth = padHeight = 0.6 * s;
    } else if (padShape == "diamond") {
        padWidth = padHeight = 0.7 * s;
    }

    Pad drawing;
    drawing.rect = {(width - padWidth) / 2, (height - padHeight) / 2, padWidth, padHeight};
    const double k = padShape == "round" ? s * 0.5 : 0.2 * drawing.rect.shorterSide();
    drawing.corner = k;
    const Shape outline = padPath(padShape, drawing.rect, k);
    drawing.surface =
        filled(outline, fillsPlace ? DrawColor::primary(0.09) : DrawColor::gray(0.16));

    const bool isLit = switchLED == true && !isBlinkDark;
    if (padHasRim) {
        const double r = std::max(0.11 * drawing.rect.shorterSide(), 2.0);
        const Shape rim =
            padPath(padShape, drawing.rect.insetBy(r / 2 + 1), std::max(k - r / 2 - 1, 0.0));
        if (isLit) {
            const DrawColor color = *litPadColor();
            Mark mark = stroked(rim, color.times(0.95), r, false);
            mark.glow = Glow{color, 5};
            drawing.rim = std::move(mark);
        } else if (switchLED == false && !isDimmed) {
            const auto color = offColor ? offColor : onColor;
            if (color) drawing.rim = stroked(rim, color->times(0.4), r, false);
        }
    } else if (isLit) {
        // A rounded rectangle for every shape, triangles and diamonds included.
        const DrawColor color = *litPadColor();
        Mark light = filled(Shape::roundedRect(drawing.rect.insetBy(3), std::max(k - 2, 0.0)),
                            color.times(isDimmed ? 0.4 : 0.85));
        light.glow = Glow{color, 5};
        drawing.light = std::move(light);
    }

    drawing.outline =
        stroked(outline, DrawColor::primary(kOutlineOpacity), fillsPlace ? 1.2 : 1, false);
    return drawing;
}

Mark LEDRingView::outline(double width, double height) const {
    switch (drawing()) {
        case Drawing::pad:
            return pad(width, height).outline;
        case Drawing::fader: {
            Mark edge = stroked(fader(width, height).slot.shape,
                                DrawColor::primary(kOutlineOpacity), 1, false);
            edge.strokesInside = true;
            return edge;
        }
        case Drawing::ring:
            break;
    }
    Mark edge = stroked(ring(width, height).background.shape, DrawColor::primary(kOutlineOpacity),
                        1, false);
    edge.strokesInside = true;
    return edge;
}

Shape LEDRingView::padPath(std::string_view shape, Rect rect, double corner) {
    const double minX = rect.x;
    const double maxX = rect.maxX();
    const double minY = rect.y;
    const double maxY = rect.maxY();
    const double midX = rect.midX();
    const double midY = rect.midY();
    if (shape == "diamond")
        return Shape::polygon({{midX, minY}, {maxX, midY}, {midX, maxY}, {minX, midY}});
    if (shape == "triangle") return Shape::polygon({{minX, minY}, {maxX, midY}, {minX, maxY}});
    if (shape == "triangleLeft") return Shape::polygon({{maxX, minY}, {minX, midY}, {maxX, maxY}});
    if (shape == "triangleUp") return Shape::polygon({{minX, maxY}, {midX, minY}, {maxX, maxY}});
    if (shape == "triangleDown") return Shape::polygon({{minX, minY}, {maxX, minY}, {midX, maxY}});
    if (shape == "smallSquare") return Shape::roundedRect(rect, 2);
    return Shape::roundedRect(rect, corner);
}

std::vector<Mark> LEDRingView::Ring::marks() const {
    std::vector<Mark> all{background, cap};
    all.insert(all.end(), leds.begin(), leds.end());
    all.insert(all.end(), plainKnob.begin(), plainKnob.end());
    if (switchLED) all.push_back(*switchLED);
    return all;
}

std::vector<Mark> LEDRingView::Fader::marks() const {
    std::vector<Mark> all{slot};
    if (fill) all.push_back(*fill);
    if (thumb) all.push_back(*thumb);
    return all;
}

std::vector<Mark> LEDRingView::Pad::marks() const {
    std::vector<Mark> all{surface};
    if (rim) all.push_back(*rim);
    if (light) all.push_back(*light);
    all.push_back(outline);
    return all;
}

}  // namespace veldrin
