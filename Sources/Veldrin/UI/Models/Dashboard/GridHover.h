#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "VeldrinCore/Foundation/Published.h"

namespace veldrin {

// A point and a rectangle in the window content's coordinates: origin at the top left, y
// growing downwards.
struct GridPoint {
    double x = 0;
    double y = 0;
};

struct GridRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    // The left and top edges are inside, the right and bottom edges outside.
    bool contains(GridPoint p) const {
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    bool operator==(const GridRect&) const = default;
};

// The knob grid's state that outlives one drawing of the grid, one per dashboard window: the
// card under the pointer, where each card was last drawn, and the click handler that a
// mouse-down on a card reaches (the window's click monitor feeds `handleClick`).
class GridHover {
  public:
    // The part of a card a click hit.
    enum class CardArea { body, labelRow, corner };

    static constexpr double kLabelRowHeight = 26;
    static constexpr double kCornerSize = 28;

    using CardClick = std::function<void(int knob, int clickCount, CardArea area)>;

    // Where within `frame` the point `p` lies: the bottom 26 points are the label row (which
    // wins), the 28 × 28 square at the top right the corner, the rest the body.
    static CardArea area(const GridRect& frame, GridPoint p);

    // The layer id of the card under the pointer. A card sets it when the pointer enters and
    // clears it on leaving only while it still holds that card's id.
    Published<std::optional<int>> slot;
    void pointerEntered(int layerID) { slot = layerID; }
    void pointerLeft(int layerID) {
        if (slot.get() == layerID) slot = std::nullopt;
    }

    // The grid announces what it shows before it records frames: a change of the shown
    // controller, bank or zoom drops every frame of the earlier layout, so no click reaches a
    // knob that is no longer drawn.
    void showing(const std::string& layoutName, int bank, double zoom);
    // The last drawn frame of the card of knob `knob` (its index within the bank).
    void recordFrame(int knob, GridRect frame) { cardFrames_[knob] = frame; }
    // By knob index, so the first frame containing a point is always the same one.
    const std::map<int, GridRect>& cardFrames() const { return cardFrames_; }

    // Whether `p` lies on a recorded card (a first click on an inactive window goes through).
    bool isOnCard(GridPoint p) const;

    // The grid's click handler; none until the grid installs it.
    CardClick onCardClick;

    // A mouse-down at `p` with its click count (1 single, 2 double, …): finds the card and
    // the area hit and calls the handler. A click beside every card is reported to nobody.
    void handleClick(GridPoint p, int clickCount) const;

    // True the first time only: the caller then installs the window's click monitor.
    bool beginMonitoring() { return !std::exchange(isMonitoring_, true); }
    bool isMonitoring() const { return isMonitoring_; }

  private:
    struct Shown {
        std::string layoutName;
        int bank = 0;
        double zoom = 1.0;
        bool operator==(const Shown&) const = default;
    };

    std::optional<std::pair<int, GridRect>> cardAt(GridPoint p) const;

    std::map<int, GridRect> cardFrames_;
    std::optional<Shown> shown_;
    bool isMonitoring_ = false;
};

}  // namespace veldrin
