#include "Veldrin/UI/Models/Displays/WheelDrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "VeldrinCore/Engine/WheelState.h"

namespace veldrin {
namespace {

// Fractions of the side: the widest spot, the tallest spot's half height, and the room left
// between the spots and the rim (for the pause's arc).
constexpr double kWidestSpot = 0.29;
constexpr double kHalfHeight = 0.045;
constexpr double kRimRoom = 0.04;

// Spots shrink as items are added, so neighbours never touch.
void placeSpots(WheelDrawing& drawing, std::size_t count) {
    const double side = drawing.side;
    const double widest = side * kWidestSpot;
    drawing.ringRadius = side / 2 - widest / 2 - side * kRimRoom;
    const double chord =
        count > 1 ? 2 * drawing.ringRadius * std::sin(std::numbers::pi / count) : widest;
    drawing.spotWidth = std::min(widest, chord * 0.92);
    drawing.spotRadius = std::min(side * kHalfHeight, drawing.spotWidth / 2);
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
    // A preview has no titles: larger dots on a wider circle read better at its size.
    drawing.ringRadius = side * 0.32;
    drawing.spotRadius = side * 0.07;
    for (std::size_t i = 0; i < drawing.spots.size(); ++i) {
        const double angle = 2 * std::numbers::pi * static_cast<double>(i) / 6;
        drawing.spots[i].x = side / 2 + drawing.ringRadius * std::sin(angle);
        drawing.spots[i].y = side / 2 - drawing.ringRadius * std::cos(angle);
    }
    drawing.spots[1].isSelected = true;
    drawing.spots[4].isCurrent = true;
    drawing.pause = 0.6;
    return drawing;
}

}  // namespace veldrin
