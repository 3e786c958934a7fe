#include "Veldrin/UI/Models/Dashboard/FaceFaderView.h"

#include <algorithm>

#include "Veldrin/UI/Models/Common/LEDRingView.h"

namespace veldrin {

namespace {

constexpr double kSegmentSpacing = 6;

}  // namespace

std::optional<int> FaceFaderView::segmentCount() const {
    if (!segments || *segments < 2 || *segments > maximumSegments) return std::nullopt;
    return segments;
}

FaceFaderView::Slot FaceFaderView::slot(double width, double height) const {
    const double f = level ? std::clamp(*level, 0.0, 1.0) : 0.0;
    const double corner = std::min(0.5 * std::min(width, height), 10.0);
    const Rect whole{0, 0, width, height};

    Slot drawing;
    drawing.track.shape = Shape::roundedRect(whole, corner);
    drawing.track.fill = DrawColor::primary(0.09);

    // Never shorter than the slot is thick (at most 20), so a small level is not a sliver.
    Rect filled = whole;
    if (isHorizontal) {
        filled.width = std::max(std::min(height, 20.0), width * f);
    } else {
        filled.height = std::max(std::min(width, 20.0), height * f);
        filled.y = height - filled.height;
    }
    drawing.level.shape = Shape::roundedRect(filled, corner);
    drawing.level.fill = color.times((isDimmed ? 0.35 : 0.85) * (f == 0 ? 0 : 1));

    drawing.border.shape = Shape::roundedRect(whole, corner);
    drawing.border.stroke = DrawColor::primary(LEDRingView::kOutlineOpacity);
    drawing.border.lineWidth = 1;
    drawing.border.strokesInside = true;
    return drawing;
}

FaceFaderView::Lights FaceFaderView::lights(int count, double width, double height) const {
    Lights drawing;
    drawing.lit = roundedWhole(level.value_or(0) * count);
    const double length = isHorizontal ? width : height;
    const double share = std::max((length - kSegmentSpacing * (count - 1)) / count, 0.0);
    for (int i = 0; i < count; ++i) {
        const int position = isHorizontal ? i : count - 1 - i;
        const bool isLit = position < drawing.lit;
        const double offset = i * (share + kSegmentSpacing);
        const Rect rect =
            isHorizontal ? Rect{offset, 0, share, height} : Rect{0, offset, width, share};
        Mark segment;
        segment.shape = Shape::roundedRect(rect, 5);
        segment.fill = isLit ? color.times(isDimmed ? 0.35 : 0.85) : DrawColor::primary(0.09);
        segment.stroke = DrawColor::primary(LEDRingView::kOutlineOpacity);
        segment.lineWidth = 1;
        segment.strokesInside = true;
        if (isLit && !isDimmed) segment.glow = Glow{color.times(0.6), 3};
        drawing.segments.push_back(std::move(segment));
        drawing.isLit.push_back(isLit);
    }
    return drawing;
}

std::vector<Mark> FaceFaderView::outlines(double width, double height) const {
    if (const auto count = segmentCount()) {
        std::vector<Mark> edges;
        for (Mark segment : lights(*count, width, height).segments) {
            segment.fill.reset();
            segment.glow.reset();
            edges.push_back(std::move(segment));
        }
        return edges;
    }
    return {slot(width, height).border};
}

}  // namespace veldrin
