#pragma once

#include <array>

#include "VeldrinCore/Foundation/EnumTable.h"

namespace veldrin {

class KeyValueStore;

// The app's light or dark look, stored as text under "appearance"; `automatic` follows the
// desktop's own choice.
enum class AppAppearance { automatic, light, dark };

template <>
struct EnumTable<AppAppearance> {
    static constexpr std::array<EnumEntry<AppAppearance>, 3> entries{{
        {AppAppearance::automatic, "auto", "Automatic"},
        {AppAppearance::light, "light", "Light"},
        {AppAppearance::dark, "dark", "Dark"},
    }};
};

namespace AppAppearanceSetting {

inline constexpr const char* kKey = "appearance";

// "light" and "dark" as stored; anything else (missing, "auto", unknown text) is automatic.
AppAppearance current(const KeyValueStore& defaults);

// Whether the app draws dark: `dark` always, `light` never, `automatic` when the desktop
// prefers dark.
constexpr bool usesDark(AppAppearance appearance, bool desktopPrefersDark) {
    return appearance == AppAppearance::dark ||
           (appearance == AppAppearance::automatic && desktopPrefersDark);
}

}  // namespace AppAppearanceSetting

}  // namespace veldrin
