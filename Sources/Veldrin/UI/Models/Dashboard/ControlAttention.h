#pragma once

#include <optional>

#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class Scheduler;

// The attention a window draws to one control: which control's inspector section should
// draw the eye for a moment, one per dashboard window; a flag lasts 3.0 s after the latest one.
class InspectorAttention {
  public:
    static constexpr double kDuration = 3.0;

    explicit InspectorAttention(Scheduler& scheduler) : scheduler_(scheduler) {}

    // Flags the layer id at once and restarts the clear.
    void flag(int layerID);

    Published<std::optional<int>> slot;

  private:
    Scheduler& scheduler_;
    Task clearTask_;  // cancelled by the next flag and when this object goes
};

}  // namespace veldrin
