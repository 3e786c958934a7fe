#pragma once

#include "VeldrinCore/Foundation/Log.h"

namespace veldrin {

// The Live link's log ("live").
const Logger& liveLog();

}  // namespace veldrin
