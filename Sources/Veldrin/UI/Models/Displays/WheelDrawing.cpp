#include "Veldrin/UI/Models/Displays/WheelDrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "VeldrinCore/Engine/WheelState.h"

namespace veldrin {
namespace {

// The spots' circle leaves room for a spot and its title inside the rim.
constexpr double kRingInset = 0.22;
constexpr double kLargestSpot = 0.075;

void placeSpots(WheelDrawing& drawing, std::size_t count) {
    drawing.ringRadius = drawing.side * (0.5 - kRingInset / 2);
    const double perItem = count > 0 ? std::numbers::pi * drawing.ringRadius / count : 0;
    drawing.spotRadius = std::min(drawing.side * kLargestSpot, perItem * 0.7);
    drawing.spots.resize(count);
    const double center = drawing.side / 2;
    for (std::size_t i = 0; i < count; ++i) {
        // From the top, clockwise on a y-down canvas.
        const double angle = 2 * std::numbers::pi * static_cast<double>(i) / count;
        drawing.spots[i].x = center + drawing.ringRadius * std::sin(angle);
        drawing.spots[i].y = center - drawing.ringRadius * std::cos(angle);
    }
}

}  // namespace

WheelDrawing WheelDrawing::of(const WheelState& state, WheelTheme theme, double now, double side) {
    WheelDrawing drawing;
    drawing.side = side;
    drawing.palette = WheelThemes::palette(theme);
    placeSpots(drawing, state.items.size());
    for (std::size_t i = 0; i < state.items.size(); ++i) {
        const WheelState::Item& item = state.items[i];
        Spot& spot = drawing.spots[i];
        spot.title = item.title;
        spot.icon = item.icon;
        spot.isSelected = static_cast<int>(i) == state.selected;
        spot.isCurrent = item.isCurrent;
    }
    if (!state.appName.empty()) {
        drawing.centerTitle = state.appName;
    } else if (const WheelState::Item* selected = state.selectedItem()) {
        drawing.centerTitle = selected->title;
    }
    if (state.choosesAt && state.chooseDelay > 0) {
        const double left = (*state.choosesAt - now) / state.chooseDelay;
        drawing.pause = std::clamp(1 - left, 0.0, 1.0);
    }
    return drawing;
}

WheelDrawing WheelDrawing::sample(WheelTheme theme, double side) {
    WheelDrawing drawing;
    drawing.side = side;
    drawing.palette = WheelThemes::palette(theme);
    placeSpots(drawing, 6);
    drawing.spots[1].isSelected = true;
    drawing.spots[4].isCurrent = true;
    drawing.pause = 0.6;
    return drawing;
}

}  // namespace veldrin
