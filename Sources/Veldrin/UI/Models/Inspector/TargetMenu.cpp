#include "Veldrin/UI/Models/Inspector/TargetMenu.h"

#include "Veldrin/UI/Models/Common/TargetKindDisplay.h"
#include "Veldrin/UI/Models/Settings/TargetVisibility.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

TargetMenu TargetMenu::make(const EncoderMapping& mapping, const std::string& displayedLabel,
                            const KeyValueStore& defaults,
                            const std::optional<std::string>& hiddenValue, bool isPad,
                            bool canPress) {
    TargetMenu menu;
    if (mapping.isLocked) {
        menu.opens = false;
        menu.tooltip = mapping.name.empty() ? "Locked: reserved for another app"
                                            : "Locked for " + mapping.name;
        return menu;
    }
    menu.showsChevron = mapping.kind == TargetKind::none;
    menu.tooltip = displayedLabel + " (" + TargetKindDisplay::label(mapping.kind) +
                   ") · click to change what it controls";
    for (TargetKind kind : TargetVisibility::menuKinds(defaults, hiddenValue, mapping.kind, isPad,
                                                       canPress, mapping.isShiftLayer())) {
        std::string title(TargetKindDisplay::shortLabel(kind, isPad));
        title += TargetKindDisplay::menuMark(kind);
        const auto reason = TargetKindDisplay::unavailableReason(kind);
        menu.rows.push_back(Row{kind, std::move(title), kind == mapping.kind, !reason,
                                std::string(reason.value_or(""))});
    }
    return menu;
}

void TargetMenu::choose(ControlEngine& engine, std::int64_t layerID, TargetKind kind) {
    // A kind this system can't run is offered disabled and never written.
    if (TargetKindDisplay::unavailableReason(kind)) return;
    if (engine.config().mapping(layerID).kind == kind) return;
    engine.modifyConfig([&](AppConfig& config) {
        EncoderMapping mapping = config.mapping(layerID);
        mapping.kind = kind;
        config.setMapping(mapping);
    });
}

}  // namespace veldrin
