#pragma once

#include <optional>
#include <vector>

#include "Veldrin/UI/Models/Common/DrawingMarks.h"

namespace veldrin {

// A fader on a drawn controller face: a slot with a coloured level, or a column (a row, when
// horizontal) of light segments lit from the bottom or the left.
struct FaceFaderView {
    // More segments than this come from a broken description: the fader draws as a slot.
    static constexpr int maximumSegments = 64;

    std::optional<double> level;  // 0…1
    DrawColor color = DrawColor::accent();
    bool isHorizontal = false;
    bool isDimmed = false;
    std::optional<int> segments;
    bool operator==(const FaceFaderView&) const = default;

    // The number of segments drawn: none for a plain slot.
    std::optional<int> segmentCount() const;

    struct Slot {
        Mark track;
        Mark level;  // at opacity 0 without a level
        Mark border;
        std::vector<Mark> marks() const { return {track, level, border}; }
    };
    struct Lights {
        int lit = 0;
        // In stack order: top to bottom, or left to right.
        std::vector<Mark> segments;
        std::vector<bool> isLit;
    };

    Slot slot(double width, double height) const;
    Lights lights(int count, double width, double height) const;
    // The edges of the slot or of each segment, as `LEDRingView::outline` (drawn at full
    // strength over a dimmed fader).
    std::vector<Mark> outlines(double width, double height) const;
};

}  // namespace veldrin
