#pragma once

#include <functional>
#include <optional>

#include "VeldrinCore/Engine/ControlTarget.h"

namespace veldrin {

// A target that also reports its colour.
class ColorReportingTarget : public virtual ControlTarget {
  public:
    // The colour as a hue, a fraction 0…1 of the colour circle; no value when it has none.
    std::function<void(std::optional<double>)> onColorChange;
};

}  // namespace veldrin
