#include "Veldrin/UI/Models/Dashboard/PanelGeometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "Veldrin/UI/Models/Dashboard/FaceZoom.h"

namespace veldrin::PanelGeometry {

namespace {

// x kept `kEdgeInset` inside `visible`; the right bound last, so it wins for a wide panel.
double clampX(double x, double width, const Rect& visible) {
    x = std::max(x, visible.minX() + kEdgeInset);
    return std::min(visible.maxX() - width - kEdgeInset, x);
}

std::string numberText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

const char* skipSpaces(const char* p, const char* end) {
    while (p != end && (*p == ' ' || *p == '\t' || *p == '\n')) ++p;
    return p;
}

}  // namespace

bool Rect::intersects(const Rect& other) const {
    if (isEmpty() || other.isEmpty()) return false;
    return minX() < other.maxX() && other.minX() < maxX() && minY() < other.maxY() &&
           other.minY() < maxY();
}

Rect flipped(const Rect& rect, double primaryScreenHeight) {
    return {rect.x, primaryScreenHeight - rect.maxY(), rect.width, rect.height};
}

Placement underTray(Size panel, const std::optional<TrayIcon>& tray, const Rect& visible) {
    double x = visible.maxX() - panel.width - kEdgeInset;
    double top = visible.maxY();
    if (tray && tray->frame.width > 0) {
        const Rect& icon = tray->frame;
        if (tray->screen.maxY() - 2 <= icon.maxY()) {
            // A tray along the top edge: the panel hangs from the icon.
            x = icon.midX() - panel.width / 2;
            top = icon.minY();
        } else if (icon.minY() <= tray->screen.minY() + 2) {
            // A tray along the bottom edge: the panel stands on the icon.
            x = icon.midX() - panel.width / 2;
            top = icon.maxY() + panel.height + 8;
        }
    }
    top -= kTopGap;
    x = clampX(x, panel.width, visible);
    return {{x, top - panel.height, panel.width, panel.height}, top};
}

Placement deviceWindow(Size panel, const Rect& mainVisible,
                       const std::optional<std::string>& savedTopLeft,
                       const std::vector<Rect>& visibleFrames) {
    double x = mainVisible.midX() - panel.width / 2;
    double top = mainVisible.maxY() - kDeviceWindowDrop;
    if (savedTopLeft) {
        if (auto saved = parsePoint(*savedTopLeft)) {
            const Rect there{saved->x, saved->y - panel.height, panel.width, panel.height};
            if (const auto visible = mostOverlapping(there, visibleFrames)) {
                const Rect inside = keptInside(there, *visible);
                return {inside, inside.maxY()};
            }
        }
    }
    return {{x, top - panel.height, panel.width, panel.height}, top};
}

bool isOnScreen(const Rect& rect, const std::vector<Rect>& screenFrames) {
    return std::any_of(screenFrames.begin(), screenFrames.end(),
                       [&](const Rect& screen) { return rect.intersects(screen); });
}

Rect keptInside(const Rect& frame, const Rect& visible) {
    Rect kept = frame;
    // The right and bottom bounds first, so the left and top ones win.
    kept.x = std::max(std::min(kept.x, visible.maxX() - kept.width), visible.minX());
    kept.y = std::min(std::max(kept.y, visible.minY()), visible.maxY() - kept.height);
    return kept;
}

std::optional<Rect> mostOverlapping(const Rect& frame, const std::vector<Rect>& visibleFrames) {
    std::optional<Rect> best;
    double bestArea = 0;
    for (const Rect& visible : visibleFrames) {
        if (!frame.intersects(visible)) continue;
        const double width =
            std::min(frame.maxX(), visible.maxX()) - std::max(frame.minX(), visible.minX());
        const double height =
            std::min(frame.maxY(), visible.maxY()) - std::max(frame.minY(), visible.minY());
        if (!best || width * height > bestArea) {
            best = visible;
            bestArea = width * height;
        }
    }
    return best;
}

std::string pointText(Point point) {
    return "{" + numberText(point.x) + ", " + numberText(point.y) + "}";
}

std::optional<Point> parsePoint(const std::string& text) {
    const char* p = text.data();
    const char* end = p + text.size();
    double values[2];
    p = skipSpaces(p, end);
    if (p == end || *p++ != '{') return std::nullopt;
    for (int i = 0; i < 2; ++i) {
        p = skipSpaces(p, end);
        if (p != end && *p == '+') ++p;
        const auto result = std::from_chars(p, end, values[i]);
        if (result.ec != std::errc() || !std::isfinite(values[i])) return std::nullopt;
        p = skipSpaces(result.ptr, end);
        const char expected = i == 0 ? ',' : '}';
        if (p == end || *p++ != expected) return std::nullopt;
    }
    if (skipSpaces(p, end) != end) return std::nullopt;
    return Point{values[0], values[1]};
}

std::string topLeftKey(const std::string& shortName) {
    return "window." + shortName + ".topLeft";
}

std::optional<Rect> fit(Size content, const std::optional<double>& anchorTop, const Rect& current,
                        const Rect& visible) {
    if (content.width <= 0 || content.height <= 0) return std::nullopt;
    const double top = anchorTop.value_or(current.maxY());
    const double x = clampX(current.minX(), content.width, visible);
    const double y =
        std::min(std::max(top - content.height, visible.minY()), visible.maxY() - content.height);
    const Rect frame{x, y, content.width, content.height};
    if (frame == current) return std::nullopt;
    return frame;
}

Point resizedOrigin(const Rect& current, const std::optional<double>& anchorTop,
                    const Rect& visible) {
    const double y = anchorTop ? *anchorTop - current.height : current.minY();
    return {clampX(current.minX(), current.width, visible), y};
}

namespace {

// What one side of the inspector needs beside the panel: the gap, its width and the inset.
constexpr double kInspectorRoom = kEdgeInset + kInspectorWidth + kEdgeInset;

}  // namespace

InspectorFrame inspectorFrame(const Rect& panel, const std::optional<Rect>& visible) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const Rect limits = visible.value_or(Rect{-infinity, -infinity, infinity, infinity});
    const double height = std::min(panel.maxY() - limits.minY() - kEdgeInset, kInspectorMaxHeight);
    const double roomRight = limits.maxX() - panel.maxX();
    const double roomLeft = panel.minX() - limits.minX();
    const bool fitsRight = !visible || roomRight >= kInspectorRoom;
    const bool onLeft = !fitsRight && (roomLeft >= kInspectorRoom || roomLeft > roomRight);
    const double x =
        onLeft ? panel.minX() - kEdgeInset - kInspectorWidth : panel.maxX() + kEdgeInset;
    double y = panel.maxY() - height;
    if (visible) y = std::max(y, limits.minY() + kEdgeInset);
    Rect frame{x, y, kInspectorWidth, height};
    if (visible) frame = keptInside(frame, *visible);
    return {frame, onLeft};
}

std::optional<double> roomForInspector(const Rect& panel, const Rect& visible) {
    // A panel reaching past the visible frame was put there: it stays.
    if (panel.minX() < visible.minX() || panel.maxX() > visible.maxX()) return std::nullopt;
    const double roomRight = visible.maxX() - panel.maxX();
    const double roomLeft = panel.minX() - visible.minX();
    if (roomRight >= kInspectorRoom || roomLeft >= kInspectorRoom) return std::nullopt;
    if (roomLeft + roomRight < kInspectorRoom) return std::nullopt;
    // Away from the side with more room, until that side has what the inspector needs.
    return roomLeft > roomRight ? kInspectorRoom - roomLeft : roomRight - kInspectorRoom;
}

double resizeZoom(const ResizeStart& start, Size frame) {
    const double rx = (start.drawn.width + frame.width - start.frame.width) / start.drawn.width;
    const double ry = (start.drawn.height + frame.height - start.frame.height) / start.drawn.height;
    return std::clamp(start.zoom * std::min(rx, ry), FaceZoom::kMinimum, FaceZoom::kMaximum);
}

std::optional<ZoomEntry> zoomEntry(double zoom, double currentZoom) {
    if (std::abs(zoom - currentZoom) <= 0.001) return std::nullopt;
    if (std::abs(zoom - 1) < 0.001) return ZoomEntry{};
    return ZoomEntry{zoom};
}

std::optional<SlotChoice> slotChoice(std::int64_t slot) {
    if (slot < 0 || slot > 511) return std::nullopt;
    const std::int64_t s = slot % 256;
    return SlotChoice{(s % 64) / 16, (s / 64) * 16 + s % 16};
}

WindowLevel windowLevel(bool isDeviceWindow, bool keepsOnTop, bool isPinned) {
    if (isDeviceWindow && !keepsOnTop) return WindowLevel::normal;
    return isPinned ? WindowLevel::floating : WindowLevel::popUpMenu;
}

bool closesByItself(bool isShown, bool isPinned) {
    return isShown && !isPinned;
}

Animation inspectorIn(const InspectorFrame& target, const Rect& current, bool isVisible,
                      double currentAlpha) {
    Animation animation{current, currentAlpha,       target.frame,
                        1,       kInspectorDuration, Easing::easeOut};
    if (!(isVisible && currentAlpha > 0.05)) {
        animation.fromAlpha = 0;
        animation.from = target.frame;
        animation.from.x += target.onLeft ? kInspectorSlide : -kInspectorSlide;
    }
    return animation;
}

Animation inspectorOut(const Rect& current, const Rect& panel) {
    Rect to = current;
    to.x += current.maxX() <= panel.minX() ? kInspectorSlide : -kInspectorSlide;
    return {current, 1, to, 0, kInspectorDuration, Easing::easeIn};
}

Animation PanelLifecycle::show(const Rect& current, bool isVisible, bool isPinned,
                               bool reduceMotion) {
    ++generation_;
    Rect target = current;
    if (isClosing_ && isPinned && restingFrame_) target = *restingFrame_;
    isClosing_ = false;
    restingFrame_.reset();
    Animation animation{current, 1, target, 1, kShowDuration, Easing::easeOut};
    if (!isVisible) {
        animation.fromAlpha = 0;
        animation.from = target;
        if (!reduceMotion) animation.from.y = target.minY() + kSlide;
    }
    return animation;
}

std::uint64_t PanelLifecycle::hide(const Rect& current, bool reduceMotion, Animation& animation) {
    const std::uint64_t generation = ++generation_;
    isClosing_ = true;
    restingFrame_ = current;
    Rect to = current;
    if (!reduceMotion) to.y += kSlide;
    animation = {current, 1, to, 0, kHideDuration, Easing::easeIn};
    return generation;
}

std::optional<Rect> PanelLifecycle::finishHide(std::uint64_t generation) {
    if (generation != generation_) return std::nullopt;
    isClosing_ = false;
    return std::exchange(restingFrame_, std::nullopt);
}

void PanelDrag::press(Point mouse, Point windowOrigin) {
    origin_ = Origin{mouse, windowOrigin};
    isDragging_ = false;
}

std::optional<PanelDrag::Move> PanelDrag::drag(Point mouse) {
    if (!origin_) return std::nullopt;
    const double dx = mouse.x - origin_->mouse.x;
    const double dy = mouse.y - origin_->mouse.y;
    bool started = false;
    if (!isDragging_) {
        if (std::hypot(dx, dy) <= kThreshold) return std::nullopt;
        isDragging_ = true;
        started = true;
    }
    return Move{{origin_->window.x + dx, origin_->window.y + dy}, started};
}

void PanelDrag::release() {
    origin_.reset();
    isDragging_ = false;
}

}  // namespace veldrin::PanelGeometry
