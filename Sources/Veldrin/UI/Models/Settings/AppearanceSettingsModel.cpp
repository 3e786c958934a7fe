#include "Veldrin/UI/Models/Settings/AppearanceSettingsModel.h"

#include <string>

namespace veldrin {

AppearanceSettingsModel::AppearanceSettingsModel(KeyValueStore& defaults,
                                                 std::function<void()> applyAppearance)
    : defaults_(defaults), applyAppearance_(std::move(applyAppearance)) {}

AppearanceSettingsModel::Shown AppearanceSettingsModel::shown() const {
    using namespace AppearancePreferences;
    Shown shown;
    // A chooser shows its default only while nothing is stored at all.
    const auto chosen = [this]<typename E>(const char* key, E fallback) -> std::optional<E> {
        if (!defaults_.contains(key)) return fallback;
        return storedCase<E>(defaults_, key);
    };
    shown.appearance = chosen(kAppearanceKey, AppAppearance::automatic);
    shown.menuBarIcon = chosen(kMenuBarIconKey, MenuBarIconStyle::veldrin);
    shown.wheelTheme = chosen(kWheelThemeKey, WheelTheme::fieldKit);
    shown.screenMeters = screenMeters(defaults_);
    shown.style = chosen(kHUDStyleKey, HUDStyle::overlay);
    shown.position = hudPosition(defaults_);
    shown.positionEnabled = shown.style == HUDStyle::overlay;
    return shown;
}

bool AppearanceSettingsModel::isPreferenceKey(const std::string& key) {
    using namespace AppearancePreferences;
    for (const char* preference : {kHUDStyleKey, kHUDPositionKey, kMenuBarIconKey, kAppearanceKey,
                                   kWheelThemeKey, kScreenMetersKey}) {
        if (key == preference) return true;
    }
    return false;
}

Connection AppearanceSettingsModel::observe(const std::function<void()>& handler) {
    return defaults_.changed.connect([handler](const std::string& key) {
        if (isPreferenceKey(key)) handler();
    });
}

void AppearanceSettingsModel::setAppearance(AppAppearance appearance) {
    defaults_.setString(AppearancePreferences::kAppearanceKey, std::string(rawValue(appearance)));
    if (applyAppearance_) applyAppearance_();
}

void AppearanceSettingsModel::setMenuBarIcon(MenuBarIconStyle style) {
    defaults_.setString(AppearancePreferences::kMenuBarIconKey, std::string(rawValue(style)));
}

void AppearanceSettingsModel::setWheelTheme(WheelTheme theme) {
    defaults_.setString(AppearancePreferences::kWheelThemeKey, std::string(rawValue(theme)));
}

void AppearanceSettingsModel::setScreenMeters(bool on) {
    defaults_.setBool(AppearancePreferences::kScreenMetersKey, on);
}

void AppearanceSettingsModel::setStyle(HUDStyle style) {
    defaults_.setString(AppearancePreferences::kHUDStyleKey, std::string(rawValue(style)));
}

void AppearanceSettingsModel::setPosition(HUDPosition position) {
    defaults_.setString(AppearancePreferences::kHUDPositionKey, std::string(rawValue(position)));
}

}  // namespace veldrin
