#include "VeldrinCore/Targets/RadioRA2/RadioRA2Log.h"

namespace veldrin {

const Logger& radioRA2Log() {
    static const Logger logger("VeldrinCore", "radiora2");
    return logger;
}

}  // namespace veldrin
