#include "VeldrinCore/Targets/Hue/HueLog.h"

namespace veldrin {

const Logger& hueLog() {
    static const Logger logger("VeldrinCore", "hue");
    return logger;
}

}  // namespace veldrin
