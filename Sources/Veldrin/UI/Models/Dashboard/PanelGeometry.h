#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veldrin {

// Where a dashboard window's two panels go, how they size, animate, move and close. Every
// rectangle is in desktop coordinates with y growing upwards from the primary screen's bottom
// edge (a rectangle's origin is its bottom-left corner); `flipped` converts to and from the
// toolkit's top-down coordinates at the window boundary.
namespace PanelGeometry {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return x; }
    double maxX() const { return x + width; }
    double midX() const { return x + width / 2; }
    double minY() const { return y; }
    double maxY() const { return y + height; }
    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool intersects(const Rect& other) const;
    bool operator==(const Rect&) const = default;
};

// The same rectangle in the other vertical direction, given the primary screen's height.
Rect flipped(const Rect& rect, double primaryScreenHeight);

// Distance kept from the visible frame's left and right edges, and below a top tray.
inline constexpr double kEdgeInset = 8;
inline constexpr double kTopGap = 4;
// A controller window's top edge below the top of the main screen's visible frame.
inline constexpr double kDeviceWindowDrop = 60;

// A panel's frame and the top edge it holds still while its height changes.
struct Placement {
    Rect frame;
    double anchorTop = 0;
    bool operator==(const Placement&) const = default;
};

// The tray icon the menu-bar panel drops from: its frame and its screen's full frame.
struct TrayIcon {
    Rect frame;
    Rect screen;
};

// The menu-bar panel under (or, for a tray at the bottom edge, above) its tray icon; with no
// icon, at the top right of `visible`, 8 points in from the right and 4 below the top. The
// right bound is applied last, so a panel wider than the visible frame ends at its right.
Placement underTray(Size panel, const std::optional<TrayIcon>& tray, const Rect& visible);

// A controller window: at its saved top-left corner when the window placed there meets a
// screen's visible frame, moved wholly into the visible frame it meets most; else centred on
// the main screen's visible frame 60 points below its top.
Placement deviceWindow(Size panel, const Rect& mainVisible,
                       const std::optional<std::string>& savedTopLeft,
                       const std::vector<Rect>& visibleFrames);

// Whether a rectangle meets the frame of any screen; false with no screens.
bool isOnScreen(const Rect& rect, const std::vector<Rect>& screenFrames);

// `frame` moved the least that puts it wholly inside `visible`. A frame larger than `visible`
// keeps its top-left corner there, where a window's title and menus are.
Rect keptInside(const Rect& frame, const Rect& visible);
// Of `visibleFrames`, the one sharing the most area with `frame`; none when it meets none.
std::optional<Rect> mostOverlapping(const Rect& frame, const std::vector<Rect>& visibleFrames);

// "{x, y}", the stored text of a window's top-left corner, and back. Unreadable text and
// non-finite numbers read as nothing.
std::string pointText(Point point);
std::optional<Point> parsePoint(const std::string& text);
// The key of a controller window's saved top-left corner.
std::string topLeftKey(const std::string& shortName);

// The frame after the content asked for `content`: the top edge held at `anchorTop` (else the
// current top), x kept 8 points inside `visible`, and moved up or down as little as keeps it
// wholly inside `visible` (the top edge wins for a frame taller than it). Nothing when a size
// is zero or the frame would not change.
std::optional<Rect> fit(Size content, const std::optional<double>& anchorTop, const Rect& current,
                        const Rect& visible);

// The origin after any resize: the top edge held at `anchorTop`, x kept 8 points inside.
Point resizedOrigin(const Rect& current, const std::optional<double>& anchorTop,
                    const Rect& visible);

// The inspector beside the main panel `panel`: 340 wide, its top level with the panel's, at
// most 780 tall and ending at least 8 above the visible frame's bottom. It goes on the right
// when it fits there (8 from the panel, 8 inside the visible frame's right edge), else on the
// left when it fits there, else on the side with more room; in the end it is moved wholly
// inside the visible frame, so it crosses a screen edge nowhere (where neither side has room it
// then covers the panel's edge: `roomForInspector` says how to avoid that). No visible frame: no
// limits.
struct InspectorFrame {
    Rect frame;
    bool onLeft = false;
    bool operator==(const InspectorFrame&) const = default;
};
inline constexpr double kInspectorWidth = 340;
inline constexpr double kInspectorMaxHeight = 780;
InspectorFrame inspectorFrame(const Rect& panel, const std::optional<Rect>& visible);
// How far the panel moves sideways (positive: right) so that the inspector fits beside it:
// towards the side with less room, until the other side has room. None when a side has room
// already, when the visible frame is too narrow for both, or when the panel reaches past the
// visible frame (it was put there).
std::optional<double> roomForInspector(const Rect& panel, const Rect& visible);

// The face zoom a live resize asks for: the zoom at its start scaled by the smaller of the
// drawn face's growth ratios, within 0.5…2.5.
struct ResizeStart {
    double zoom = 1;
    Size drawn;
    Size frame;
};
double resizeZoom(const ResizeStart& start, Size frame);
// What a new zoom does to the face's stored entry: nothing when within 0.001 of the current
// zoom; else the entry is removed (none) when within 0.001 of 1, or set to the zoom.
struct ZoomEntry {
    std::optional<double> value;
    bool operator==(const ZoomEntry&) const = default;
};
std::optional<ZoomEntry> zoomEntry(double zoom, double currentZoom);

// The control `edit(slot:)` opens: the Shift layer's ids (256…511) name their main-layer
// control. Ids outside 0…511 (a web page may send any number) name no control.
struct SlotChoice {
    std::int64_t bank = 0;
    std::int64_t knob = 0;
    bool operator==(const SlotChoice&) const = default;
};
std::optional<SlotChoice> slotChoice(std::int64_t slot);

// Window levels: an ordinary window, floating above others, or at the pop-up menu level.
enum class WindowLevel { normal, floating, popUpMenu };
WindowLevel windowLevel(bool isDeviceWindow, bool keepsOnTop, bool isPinned);

// Only a shown, unpinned panel closes by itself (a click elsewhere, focus leaving, Esc) and
// watches for clicks elsewhere.
bool closesByItself(bool isShown, bool isPinned);

enum class Easing { easeIn, easeOut };
struct Animation {
    Rect from;
    double fromAlpha = 1;
    Rect to;
    double toAlpha = 1;
    double duration = 0;
    Easing easing = Easing::easeOut;
    bool operator==(const Animation&) const = default;
};
inline constexpr double kShowDuration = 0.18;
inline constexpr double kHideDuration = 0.14;
inline constexpr double kSlide = 8;
inline constexpr double kInspectorDuration = 0.2;
inline constexpr double kInspectorSlide = 16;

// The inspector's slide in, from 16 points toward the main panel (unless already visible).
Animation inspectorIn(const InspectorFrame& target, const Rect& current, bool isVisible,
                      double currentAlpha);
// The inspector's slide out, 16 points toward the main panel.
Animation inspectorOut(const Rect& current, const Rect& panel);

// The main panel's show and hide animations and the generation counter that makes a stale
// hide completion harmless.
class PanelLifecycle {
  public:
    // Fades in over 0.18 s, easing out, from 8 points higher when the panel was hidden
    // (unmoved under reduced motion). A show during a hide takes over: a pinned panel goes
    // back to the frame it rested at when the hide began.
    Animation show(const Rect& current, bool isVisible, bool isPinned, bool reduceMotion);
    // Fades out over 0.14 s, easing in, 8 points up (unmoved under reduced motion). Gives the
    // generation to hand to `finishHide`.
    std::uint64_t hide(const Rect& current, bool reduceMotion, Animation& animation);
    // The frame to put the hidden panel back to, when no show or hide began since `generation`.
    std::optional<Rect> finishHide(std::uint64_t generation);

    bool isClosing() const { return isClosing_; }
    std::uint64_t generation() const { return generation_; }

  private:
    std::uint64_t generation_ = 0;
    bool isClosing_ = false;
    std::optional<Rect> restingFrame_;
};

// Moving a panel by dragging its background. A press that travels 3 points or less moves
// nothing; the first move beyond that starts the drag (the caller pins the panel) and jumps
// by the whole travel since the press.
class PanelDrag {
  public:
    struct Move {
        Point origin;          // the moved window's new origin
        bool started = false;  // the drag began with this move
        bool operator==(const Move&) const = default;
    };
    static constexpr double kThreshold = 3;

    void press(Point mouse, Point windowOrigin);
    std::optional<Move> drag(Point mouse);
    void release();
    bool isDragging() const { return isDragging_; }

  private:
    struct Origin {
        Point mouse;
        Point window;
    };
    std::optional<Origin> origin_;
    bool isDragging_ = false;
};

}  // namespace PanelGeometry
}  // namespace veldrin
