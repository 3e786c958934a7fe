#pragma once

#include <optional>
#include <string>

#include "Veldrin/UI/Models/Displays/HUDPosition.h"
#include "Veldrin/UI/Models/Displays/HUDStyle.h"
#include "Veldrin/UI/Models/Displays/WheelTheme.h"
#include "Veldrin/UI/Models/Shell/AppAppearance.h"
#include "Veldrin/UI/Models/Shell/MenuBarIcon.h"
#include "VeldrinCore/Foundation/EnumTable.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

// The six app-wide look preferences the Appearance page edits, and the one rule every reader
// of them follows: a text preference is the case whose raw value the stored text matches
// exactly (case included), else its default; the screen meters are on unless a Boolean false
// is stored.
namespace AppearancePreferences {

inline constexpr const char* kHUDStyleKey = "hud.style";
inline constexpr const char* kHUDPositionKey = "hud.position";
inline constexpr const char* kMenuBarIconKey = MenuBarIcon::kStyleKey;
inline constexpr const char* kAppearanceKey = AppAppearanceSetting::kKey;
inline constexpr const char* kWheelThemeKey = "wheelTheme";
inline constexpr const char* kScreenMetersKey = "window.screenMeters";

// The stored case of `key`; none when nothing is stored or the text is none of the cases.
template <TabledEnum E>
std::optional<E> storedCase(const KeyValueStore& defaults, const std::string& key) {
    const std::optional<std::string> stored = defaults.stringValue(key);
    if (!stored) return std::nullopt;
    return fromRawValue<E>(*stored);
}

HUDStyle hudStyle(const KeyValueStore& defaults);
HUDPosition hudPosition(const KeyValueStore& defaults);
MenuBarIconStyle menuBarIcon(const KeyValueStore& defaults);
AppAppearance appearance(const KeyValueStore& defaults);
WheelTheme wheelTheme(const KeyValueStore& defaults);
bool screenMeters(const KeyValueStore& defaults);

}  // namespace AppearancePreferences

}  // namespace veldrin
