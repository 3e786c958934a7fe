#include "Veldrin/UI/Models/Settings/AppearancePreferences.h"

#include "VeldrinCore/Engine/EngineMeters.h"

namespace veldrin::AppearancePreferences {

HUDStyle hudStyle(const KeyValueStore& defaults) {
    return storedCase<HUDStyle>(defaults, kHUDStyleKey).value_or(HUDStyle::overlay);
}

HUDPosition hudPosition(const KeyValueStore& defaults) {
    return storedCase<HUDPosition>(defaults, kHUDPositionKey).value_or(HUDPosition::topRight);
}

MenuBarIconStyle menuBarIcon(const KeyValueStore& defaults) {
    return storedCase<MenuBarIconStyle>(defaults, kMenuBarIconKey)
        .value_or(MenuBarIconStyle::veldrin);
}

AppAppearance appearance(const KeyValueStore& defaults) {
    return storedCase<AppAppearance>(defaults, kAppearanceKey).value_or(AppAppearance::automatic);
}

WheelTheme wheelTheme(const KeyValueStore& defaults) {
    return storedCase<WheelTheme>(defaults, kWheelThemeKey).value_or(WheelTheme::fieldKit);
}

// The engines read the same key through the same function.
bool screenMeters(const KeyValueStore& defaults) {
    return EngineMeters::windowShowsScreenMeters(defaults);
}

}  // namespace veldrin::AppearancePreferences
