#pragma once

#include <algorithm>
#include <cstdint>

#include "VeldrinCore/Drivers/ControllerLayout.h"

namespace veldrin {

// The bank a dashboard acts on: the window's selected bank brought within the controller's
// banks (below the first: the first; past the last: the last; a layout without banks: 0).
inline std::int64_t shownBank(std::int64_t selectedBank, const ControllerLayout& layout) {
    const std::int64_t last = layout.bankCount - 1;
    return std::max<std::int64_t>(0, std::min(selectedBank, last));
}

}  // namespace veldrin
