#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Displays/WheelTheme.h"

namespace veldrin {

struct WheelState;

// The on-screen wheel as shapes on a square `side` points wide, origin at the top left: the
// items as spots (pills holding their titles) on a circle starting at the top and going clockwise,
// the selected one highlighted, the current one marked, a title in the middle (an app ring's app,
// else the selected item) and, while a pause will choose, an arc along the rim for the part of the
// pause that has passed.
struct WheelDrawing {
    struct Spot {
        double x = 0;  // the spot's centre
        double y = 0;
        std::string title;
        std::string icon;
        bool isSelected = false;
        bool isCurrent = false;
        bool operator==(const Spot&) const = default;
    };

    double side = 0;
    double ringRadius = 0;  // the circle the spots sit on
    double spotRadius = 0;  // half a spot's height, and its corners' radius
    double spotWidth = 0;   // a spot is a pill this wide
    std::vector<Spot> spots;
    std::string centerTitle;
    // From 0 (just paused) to 1 (chooses now); none while no pause chooses.
    std::optional<double> pause;
    WheelPalette palette;

    bool operator==(const WheelDrawing&) const = default;

    static constexpr double kSide = 320;

    // The wheel of `state` at monotonic time `now` in `theme`.
    static WheelDrawing of(const WheelState& state, WheelTheme theme, double now,
                           double side = kSide);
    // A small sample dial of six items in `theme`: the themes' previews.
    static WheelDrawing sample(WheelTheme theme, double side);
};

}  // namespace veldrin
