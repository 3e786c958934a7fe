#include "Veldrin/UI/Models/Settings/SettingsWindowGeometry.h"

#include <algorithm>

namespace veldrin::SettingsWindowGeometry {

bool Rect::intersects(const Rect& other) const {
    if (isEmpty() || other.isEmpty()) return false;
    return x < other.right() && other.x < right() && y < other.bottom() && other.y < bottom();
}

std::optional<Rect> grown(const Rect& frame, const Rect& content, Size fitting,
                          const std::optional<Rect>& visible) {
    if (content.height >= fitting.height || !visible) return std::nullopt;
    const int decorationHeight = frame.height - content.height;
    const int frameHeight = fitting.height + decorationHeight;
    // The bottom stops at the visible area's bottom; the top then goes up as far as needed.
    const int frameTop = std::min(frame.y, visible->bottom() - frameHeight);
    return Rect{content.x, frameTop + (content.y - frame.y), std::max(content.width, fitting.width),
                fitting.height};
}

bool meetsAnyScreen(const Rect& frame, const std::vector<Rect>& availableAreas) {
    return std::any_of(availableAreas.begin(), availableAreas.end(),
                       [&](const Rect& area) { return frame.intersects(area); });
}

Rect keptInside(const Rect& frame, const std::vector<Rect>& availableAreas) {
    const Rect* best = nullptr;
    long bestArea = 0;
    for (const Rect& area : availableAreas) {
        if (!frame.intersects(area)) continue;
        const long shared =
            long(std::min(frame.right(), area.right()) - std::max(frame.x, area.x)) *
            (std::min(frame.bottom(), area.bottom()) - std::max(frame.y, area.y));
        if (!best || shared > bestArea) {
            best = &area;
            bestArea = shared;
        }
    }
    if (!best) return frame;
    // Along a side it fits, wholly inside; along a side it doesn't, its top-left corner inside.
    auto within = [](int start, int length, int areaStart, int areaLength) {
        if (length <= areaLength) {
            return std::clamp(start, areaStart, areaStart + areaLength - length);
        }
        return start >= areaStart && start < areaStart + areaLength ? start : areaStart;
    };
    return {within(frame.x, frame.width, best->x, best->width),
            within(frame.y, frame.height, best->y, best->height), frame.width, frame.height};
}

Rect centred(Size size, const Rect& area) {
    return {area.x + (area.width - size.width) / 2, area.y + (area.height - size.height) / 2,
            size.width, size.height};
}

}  // namespace veldrin::SettingsWindowGeometry
