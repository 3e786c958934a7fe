#include "VeldrinCore/Targets/Live/LiveLog.h"

namespace veldrin {

const Logger& liveLog() {
    static const Logger logger("VeldrinCore", "live");
    return logger;
}

}  // namespace veldrin
