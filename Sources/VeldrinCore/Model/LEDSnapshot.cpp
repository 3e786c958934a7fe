#include "VeldrinCore/Model/LEDSnapshot.h"

#include <algorithm>
#include <charconv>

#include "VeldrinCore/Model/AppConfig.h"

namespace veldrin {
bool LEDSnapshot::covers(int slot) const {
    return !banks || banks->contains(AppConfig::bankOfSlot(slot));
}

}  // namespace veldrin
