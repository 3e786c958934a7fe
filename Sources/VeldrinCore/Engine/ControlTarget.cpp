#include "VeldrinCore/Engine/ControlTarget.h"

namespace veldrin {

void ControlTarget::recall(std::optional<double> value, std::optional<bool> /*isOn*/) {
    if (value) encoderChanged(*value);
}

}  // namespace veldrin
