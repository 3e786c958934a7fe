#pragma once

#include <array>

#include "VeldrinCore/Foundation/EnumTable.h"

namespace veldrin {

// Where the floating knob HUD shows on its screen, stored as text under "hud.position": a
// 3 × 3 grid read row by row from the top left, so case 3r + c is row r, column c.
enum class HUDPosition {
    topLeft,
    topCenter,
    topRight,
    middleLeft,
    center,
    middleRight,
    bottomLeft,
    bottomCenter,
    bottomRight
};

template <>
struct EnumTable<HUDPosition> {
    using P = HUDPosition;
    static constexpr std::array<EnumEntry<HUDPosition>, 9> entries{{
        {P::topLeft, "topLeft", "Top left"},
        {P::topCenter, "topCenter", "Top center"},
        {P::topRight, "topRight", "Top right"},
        {P::middleLeft, "middleLeft", "Middle left"},
        {P::center, "center", "Center"},
        {P::middleRight, "middleRight", "Middle right"},
        {P::bottomLeft, "bottomLeft", "Bottom left"},
        {P::bottomCenter, "bottomCenter", "Bottom center"},
        {P::bottomRight, "bottomRight", "Bottom right"},
    }};
};
static_assert(isInDeclarationOrder<HUDPosition>());

namespace HUDPositions {

// The grid row (0 top … 2 bottom) and column (0 left … 2 right) of a position.
constexpr int row(HUDPosition position) {
    return static_cast<int>(position) / 3;
}
constexpr int column(HUDPosition position) {
    return static_cast<int>(position) % 3;
}

}  // namespace HUDPositions

}  // namespace veldrin
