#include "Veldrin/UI/Models/Inspector/AppearanceStrip.h"

#include <algorithm>
#include <climits>

#include "Veldrin/UI/Models/Common/IconAvailability.h"
#include "Veldrin/UI/Models/Common/KnobIcons.h"
#include "Veldrin/UI/Models/Common/TargetKindDisplay.h"
#include "Veldrin/UI/Models/Inspector/KnobInspector.h"
#include "Veldrin/UI/Models/Inspector/MappingEdit.h"

namespace veldrin {

AppearanceStrip::AppearanceStrip(const KnobInspector& inspector,
                                 const IconAvailability& availability)
    : inspector_(inspector), availability_(availability) {}

AppearanceStrip::IconLabel AppearanceStrip::iconLabel() const {
    const EncoderMapping mapping = inspector_.mapping();
    std::string icon = kNoIconSymbol;
    if (mapping.icon) {
        icon = *mapping.icon;
    } else if (const auto symbol = TargetKindDisplay::defaultSymbol(mapping.kind)) {
        icon = std::string(*symbol);
    }
    if (const auto app = KnobIcons::appID(icon); app && !availability_.hasApp(*app)) {
        icon = kMissingAppSymbol;
    }
    IconLabel label;
    label.icon = std::move(icon);
    label.tooltip = mapping.icon ? "Icon: " + KnobIcons::name(*mapping.icon)
                                 : "Choose an icon for this knob's label";
    return label;
}

KnobIconMenu AppearanceStrip::iconMenu(KnobIcons& icons) const {
    return KnobIconMenu::make(icons, inspector_.mapping().icon);
}

AppearanceStrip::ColorMenu AppearanceStrip::colorMenu(Color which) const {
    const EncoderMapping mapping = inspector_.mapping();
    const bool lit = inspector_.engine().layout().canLight(static_cast<int>(inspector_.slot()));
    const auto& stored = which == Color::off ? mapping.offColor : mapping.onColor;
    ColorMenu menu;
    menu.title = which == Color::off ? "Off" : "On";
    if (stored) menu.value = static_cast<int>(std::clamp<std::int64_t>(*stored, INT_MIN, INT_MAX));
    if (which == Color::off) {
        menu.tooltip = lit ? "Switch LED color while unlit (sent to the Twister). Off makes it "
                             "dark; None uses the color set in the Midi Fighter Utility."
                           : "Color while off, shown in the window (this control has no light "
                             "of its own).";
    } else {
        menu.tooltip = lit ? "Switch LED color while lit. Off makes it dark; None uses the color "
                             "set in the Midi Fighter Utility."
                           : "Color while on, and for its level, shown in the window (this "
                             "control has no light of its own).";
    }
    return menu;
}

void AppearanceStrip::setIcon(ControlEngine& engine, std::int64_t id,
                              std::optional<std::string> icon) {
    editMapping(engine, id, [&](EncoderMapping& mapping) { mapping.icon = std::move(icon); });
}

void AppearanceStrip::setColor(ControlEngine& engine, std::int64_t id, Color which,
                               std::optional<int> value) {
    const std::optional<std::int64_t> stored =
        value ? std::optional<std::int64_t>(*value) : std::nullopt;
    editMapping(engine, id, [&](EncoderMapping& mapping) {
        (which == Color::off ? mapping.offColor : mapping.onColor) = stored;
    });
}

}  // namespace veldrin
