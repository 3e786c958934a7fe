#pragma once

#include "Veldrin/UI/Models/Displays/HUDPosition.h"

namespace veldrin {

// Where the floating HUD panel goes: `kMargin` inside the available area of the pointer's
// screen (what the desktop's panels leave), at one of the nine places.
namespace HUDPlacement {

inline constexpr int kWidth = 280;
inline constexpr int kHeight = 64;
inline constexpr int kMargin = 20;

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// The panel's frame in `available` (y down).
Rect frame(const Rect& available, HUDPosition position);

}  // namespace HUDPlacement

}  // namespace veldrin
