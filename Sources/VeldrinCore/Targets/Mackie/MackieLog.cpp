#include "VeldrinCore/Targets/Mackie/MackieLog.h"

namespace veldrin {

const Logger& mackieLog() {
    static const Logger logger("VeldrinCore", "mackie");
    return logger;
}

}  // namespace veldrin
