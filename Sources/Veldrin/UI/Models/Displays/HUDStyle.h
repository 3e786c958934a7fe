#pragma once

#include <array>

#include "VeldrinCore/Foundation/EnumTable.h"

namespace veldrin {

// How the knob HUD shows a knob change, stored as text under "hud.style": not at all, as a
// floating panel on the pointer's screen, or as the tray icon's tooltip.
enum class HUDStyle { off, overlay, menuBar };

template <>
struct EnumTable<HUDStyle> {
    static constexpr std::array<EnumEntry<HUDStyle>, 3> entries{{
        {HUDStyle::off, "off", "Off"},
        {HUDStyle::overlay, "overlay", "On screen"},
        {HUDStyle::menuBar, "menuBar", "In the tray icon"},
    }};
};
static_assert(isInDeclarationOrder<HUDStyle>());

}  // namespace veldrin
