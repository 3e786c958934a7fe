#include "VeldrinCore/Drivers/PushMutes.h"

#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {

bool pushMutes(const EncoderMapping& mapping) {
    switch (mapping.kind) {
        case TargetKind::systemVolume:
            return true;
        case TargetKind::uaConsole:
            return mapping.uaPush == "Mute" || mapping.uaPush.ends_with("Bypass");
        case TargetKind::daw:
            return mapping.dawPush == DAWPush::mute;
        case TargetKind::live:
            return mapping.livePush == LivePush::mute;
        default:
            return false;
    }
}

}  // namespace veldrin
