#include "VeldrinCore/Devices/DeviceProfile.h"

namespace veldrin {

std::string_view DeviceProfile::defaultLabel(ControlType type) {
    switch (type) {
        case ControlType::knob:
        case ControlType::encoder:
        case ControlType::knobWithRing:
            return "Knob";
        case ControlType::fader:
        case ControlType::litFader:
            return "Fader";
        case ControlType::pad:
            return "Pad";
        case ControlType::button:
            return "Button";
    }
    return "Knob";
}

}  // namespace veldrin
