#include "Veldrin/UI/Inspector/InspectorRowsSetup.h"

#include "Veldrin/UI/Inspector/PressSectionView.h"
#include "Veldrin/UI/Inspector/TargetRowsView.h"

namespace veldrin {

InspectorSlots makeInspectorSlots(std::shared_ptr<const InspectorRowsSetup> setup) {
    InspectorSlots slots;
    slots.targetRows = [setup](ControlEngine& engine) -> InspectorSlot* {
        return new TargetRowsView(engine, setup);
    };
    slots.pressSection = [setup](ControlEngine& engine) -> InspectorSlot* {
        return new PressSectionView(engine, setup);
    };
    return slots;
}

}  // namespace veldrin
