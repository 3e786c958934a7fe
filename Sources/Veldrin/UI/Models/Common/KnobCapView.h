#pragma once

#include <optional>

#include "Veldrin/UI/Models/Common/DrawingMarks.h"

namespace veldrin {

// A knob's cap on a drawn face: a shaded disc of 32 × 32, a glow ring and a pointer.
struct KnobCapView {
    static constexpr double size = 32;

    std::optional<double> value;  // 0…1; none: no pointer
    DrawColor color = DrawColor::accent();
    bool glows = false;
    bool operator==(const KnobCapView&) const = default;

    // The glow comes on quickly and fades slowly: the seconds of an ease-out towards `glows`.
    static double glowAnimationSeconds(bool glowsNow) { return glowsNow ? 0.05 : 0.5; }
    // The pointer's turn in degrees, clockwise from straight up: −135 at 0, 135 at 1.
    static double pointerDegrees(double value) { return value * 270.0 - 135.0; }

    struct Drawing {
        Mark cap;
        Mark glowRing;
        std::optional<Mark> pointer;
        std::vector<Mark> marks() const;
    };
    Drawing drawing() const;
};

}  // namespace veldrin
