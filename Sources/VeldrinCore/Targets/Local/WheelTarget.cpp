#include "VeldrinCore/Targets/Local/WheelTarget.h"

namespace veldrin {

void WheelTarget::start() {
    if (!obs_.retain || isUsingOBS_) return;
    isUsingOBS_ = true;
    obs_.retain();
}

// Gives back only a use it took, so a stop without a start leaves the count alone.
void WheelTarget::stop() {
    if (!isUsingOBS_) return;
    isUsingOBS_ = false;
    if (obs_.release) obs_.release();
}

}  // namespace veldrin
