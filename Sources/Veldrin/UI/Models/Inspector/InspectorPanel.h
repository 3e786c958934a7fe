#pragma once

#include <cstdint>
#include <optional>

namespace veldrin {

struct AppConfig;
class ControlEngine;
class KnobSelection;
class PanelState;
struct ControllerLayout;

// Which control a dashboard window's inspector edits: the bank and knob its selection names,
// brought into the controller's layout, on the layer the selection names.
class InspectorPanel {
  public:
    // The slot of the selected bank and knob, each clamped into the layout; none for a layout
    // without banks or without controls, where nothing can be selected.
    static std::optional<std::int64_t> selectedSlot(const ControllerLayout& layout,
                                                    std::int64_t bank, std::int64_t knob);

    // The layer id edited for `slot`: the slot + 256 while the Shift layer is chosen, unless
    // the control is locked (a locked control has no Shift layer to edit).
    static std::int64_t layerID(const AppConfig& config, std::int64_t slot, bool editsShift);

    // Both of the above for a window's selection now; none when no slot can be selected.
    static std::optional<std::int64_t> editedLayerID(const ControlEngine& engine,
                                                     const KnobSelection& selection);

    // Hides the inspector: remembers that it is not wanted; nothing when it already is not.
    static void close(PanelState& panel);
};

}  // namespace veldrin
