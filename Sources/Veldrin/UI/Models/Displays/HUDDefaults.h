#pragma once

#include "Veldrin/UI/Models/Displays/HUDPosition.h"
#include "Veldrin/UI/Models/Displays/HUDStyle.h"
#include "Veldrin/UI/Models/Settings/AppearancePreferences.h"

namespace veldrin {

class KeyValueStore;

// The knob HUD's two preferences, read afresh at every display so a change shows with the
// next knob change.
namespace HUDDefaults {

inline constexpr const char* kStyleKey = AppearancePreferences::kHUDStyleKey;
inline constexpr const char* kPositionKey = AppearancePreferences::kHUDPositionKey;

// "off" and "menuBar" as themselves; anything else, or nothing stored, is `overlay`.
HUDStyle style(const KeyValueStore& defaults);
// One of the nine positions as itself; anything else is `topRight`.
HUDPosition position(const KeyValueStore& defaults);

}  // namespace HUDDefaults

}  // namespace veldrin
