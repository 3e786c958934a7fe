#pragma once

#include <functional>
#include <optional>
#include <string>

#include "VeldrinCore/Engine/ControlTarget.h"

namespace veldrin {

// A target that also reports why its control has no effect at the moment.
class ModeReportingTarget : public virtual ControlTarget {
  public:
    // The reason (for example a light in another colour mode), or no text while active.
    std::function<void(std::optional<std::string>)> onInactiveChange;
};

}  // namespace veldrin
