#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "Veldrin/UI/Models/Settings/AppearancePreferences.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

// The Appearance page: the app's light or dark look, the tray icon, the wheel theme, the
// meters on screens drawn in controller windows, and the knob HUD's style and position. Each
// is a preference written at once under its key; the page keeps nothing else. A stored text
// that is none of a chooser's values leaves that chooser with nothing selected; the position
// grid alone falls back to its default, as the HUD does.
class AppearanceSettingsModel {
  public:
    static constexpr const char* kAppearance = "Appearance";
    static constexpr const char* kAppearanceHelp =
        "Auto follows the desktop's light or dark setting";
    static constexpr std::array<const char*, 3> kAppearanceSegments{"Auto", "Light", "Dark"};
    static constexpr const char* kTrayIcon = "Tray icon";
    static constexpr const char* kWheel = "Wheel";
    static constexpr const char* kScreenMeters = "Meters on screens in the window";
    static constexpr const char* kScreenMetersHelp =
        "The Komplete Kontrol's knobs show their levels on their screens in the window, as on "
        "the keyboard. Off saves a little work while the window is open.";
    static constexpr const char* kIndicatorHeader = "Indicator";
    static constexpr const char* kIndicatorFooter =
        "A brief indicator, like the system volume display, whenever you turn or press an "
        "assigned or locked knob: what it controls (or a locked knob's note) and its new value. "
        "On screen, it appears on the display with the pointer and never takes clicks. In the "
        "tray icon, the value appears as the Veldrin icon's tooltip.";
    static constexpr const char* kShowKnobChanges = "Show knob changes";
    static constexpr const char* kPosition = "Position";

    struct Shown {
        std::optional<AppAppearance> appearance;
        std::optional<MenuBarIconStyle> menuBarIcon;
        std::optional<WheelTheme> wheelTheme;
        bool screenMeters = true;
        // None for a stored text that is none of the three.
        std::optional<HUDStyle> style;
        HUDPosition position = HUDPosition::topRight;
        // Only with exactly "overlay" stored (or nothing).
        bool positionEnabled = true;
        bool operator==(const Shown&) const = default;
    };

    // `applyAppearance` gives the app the stored look at once.
    AppearanceSettingsModel(KeyValueStore& defaults, std::function<void()> applyAppearance);

    Shown shown() const;
    // Any of the six keys written (here or elsewhere); the handler redraws.
    [[nodiscard]] Connection observe(const std::function<void()>& handler);

    void setAppearance(AppAppearance appearance);
    void setMenuBarIcon(MenuBarIconStyle style);
    void setWheelTheme(WheelTheme theme);
    void setScreenMeters(bool on);
    void setStyle(HUDStyle style);
    void setPosition(HUDPosition position);

    static bool isPreferenceKey(const std::string& key);

  private:
    KeyValueStore& defaults_;
    std::function<void()> applyAppearance_;
};

}  // namespace veldrin
