#pragma once

#include "VeldrinCore/Foundation/Log.h"

namespace veldrin {

// The Mackie Control emulation's log ("mackie").
const Logger& mackieLog();

}  // namespace veldrin
