#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Veldrin/UI/Models/Common/KnobIconMenu.h"

namespace veldrin {

class ControlEngine;
class IconAvailability;
class KnobIcons;
class KnobInspector;

// The three small menus under the control's name in the inspector's header: the icon of its
// label, the colour it shows while off and the colour it shows while on. Shown on both layers,
// locked or not; each choice writes its one field.
class AppearanceStrip {
  public:
    static constexpr double kSpacing = 10;
    static constexpr double kAppIconSize = 14;
    static constexpr double kSwatchSize = 11;
    static constexpr double kSwatchSpacing = 3;
    static constexpr const char* kNoIconSymbol = "circle.dashed";
    static constexpr const char* kMissingAppSymbol = "music.note";

    AppearanceStrip(const KnobInspector& inspector, const IconAvailability& availability);

    struct IconLabel {
        // What the label draws: a symbol name, or an "app:" string of an installed application.
        std::string icon;
        std::string tooltip;
        bool operator==(const IconLabel&) const = default;
    };
    // The control's own icon, else its kind's, else a dashed circle.
    IconLabel iconLabel() const;
    KnobIconMenu iconMenu(KnobIcons& icons) const;

    enum class Color { off, on };
    struct ColorMenu {
        std::string title;  // "Off" or "On"
        std::optional<int> value;
        std::string tooltip;
        bool operator==(const ColorMenu&) const = default;
    };
    ColorMenu colorMenu(Color which) const;

    static void setIcon(ControlEngine& engine, std::int64_t id, std::optional<std::string> icon);
    static void setColor(ControlEngine& engine, std::int64_t id, Color which,
                         std::optional<int> value);

  private:
    const KnobInspector& inspector_;
    const IconAvailability& availability_;
};

}  // namespace veldrin
