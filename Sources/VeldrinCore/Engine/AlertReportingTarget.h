#pragma once

#include <functional>

#include "VeldrinCore/Engine/ControlTarget.h"

namespace veldrin {

// A target that also reports when its control should draw attention or is silenced.
class AlertReportingTarget : public virtual ControlTarget {
  public:
    // True while the control should draw attention (the engine blinks it).
    std::function<void(bool)> onAlertChange;
    // True while something else silences the target (for example another channel's solo).
    std::function<void(bool)> onSilencedChange;
};

}  // namespace veldrin
