#include "Veldrin/UI/Models/Inspector/InspectorPanel.h"

#include <algorithm>

#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

std::optional<std::int64_t> InspectorPanel::selectedSlot(const ControllerLayout& layout,
                                                         std::int64_t bank, std::int64_t knob) {
    if (layout.bankCount < 1 || layout.controlsPerBank < 1) return std::nullopt;
    const std::int64_t b = std::clamp<std::int64_t>(bank, 0, layout.bankCount - 1);
    const std::int64_t k = std::clamp<std::int64_t>(knob, 0, layout.controlsPerBank - 1);
    const std::int64_t slot = AppConfig::slot(static_cast<int>(b), static_cast<int>(k));
    // A layout larger than the 256 slots would name a Shift-layer id.
    if (!AppConfig::isSlot(slot)) return std::nullopt;
    return slot;
}

std::int64_t InspectorPanel::layerID(const AppConfig& config, std::int64_t slot, bool editsShift) {
    if (!editsShift || config.mapping(slot).isLocked) return slot;
    return slot + 256;
}

std::optional<std::int64_t> InspectorPanel::editedLayerID(const ControlEngine& engine,
                                                          const KnobSelection& selection) {
    const auto slot = selectedSlot(engine.layout(), *selection.bank(), *selection.knob());
    if (!slot) return std::nullopt;
    return layerID(engine.config(), *slot, *selection.editsShift());
}

void InspectorPanel::close(PanelState& panel) {
    panel.setInspector(false);
}

}  // namespace veldrin
