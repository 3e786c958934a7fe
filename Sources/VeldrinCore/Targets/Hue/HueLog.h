#pragma once

#include "VeldrinCore/Foundation/Log.h"

namespace veldrin {

// The Hue integration's log ("hue"). Application keys never go into it.
const Logger& hueLog();

}  // namespace veldrin
