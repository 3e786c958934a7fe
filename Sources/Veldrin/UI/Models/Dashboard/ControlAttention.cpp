#include "Veldrin/UI/Models/Dashboard/ControlAttention.h"

#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

void InspectorAttention::flag(int layerID) {
    slot = layerID;
    clearTask_ = scheduler_.after(kDuration, [this] { slot = std::nullopt; });
}

}  // namespace veldrin
