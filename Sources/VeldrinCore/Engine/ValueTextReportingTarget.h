#pragma once

#include <functional>
#include <optional>
#include <string>

#include "VeldrinCore/Engine/ControlTarget.h"

namespace veldrin {

// A target that also reports a display text for its value (for example a level in dB).
class ValueTextReportingTarget : public virtual ControlTarget {
  public:
    // The text, or no text to clear it.
    std::function<void(std::optional<std::string>)> onValueText;
};

}  // namespace veldrin
