#include "VeldrinCore/Midi/MIDIValue.h"

#include <algorithm>
#include <cmath>

namespace veldrin::MIDIValue {

int cc(double level) {
    // Checked before any conversion: turning NaN or an out-of-range double into an int is
    // undefined behaviour.
    if (!std::isfinite(level) || level <= 0.0) return 0;
    return static_cast<int>(std::round(std::min(level, 1.0) * 127.0));
}

}  // namespace veldrin::MIDIValue
