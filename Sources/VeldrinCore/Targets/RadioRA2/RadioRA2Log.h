#pragma once

#include "VeldrinCore/Foundation/Log.h"

namespace veldrin {

// The RadioRA 2 integration's log ("radiora2"). Login names and passwords never go into it.
const Logger& radioRA2Log();

}  // namespace veldrin
