#pragma once

#include <string_view>

#include "VeldrinCore/Model/TargetKind.h"

namespace veldrin {

// The label a control gets from its target kind alone, used once the Hue client that the
// automatic labels need is gone.
std::string_view fallbackKindLabel(TargetKind kind);

}  // namespace veldrin
