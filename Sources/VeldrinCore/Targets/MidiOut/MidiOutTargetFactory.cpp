#include "VeldrinCore/Targets/MidiOut/MidiOutTargetFactory.h"

#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/MidiOut/MIDITarget.h"

namespace veldrin {

std::shared_ptr<ControlTarget> MidiOutTargetFactory::makeTarget(const EncoderMapping& mapping,
                                                                const AppConfig& config) {
    switch (mapping.kind) {
        case TargetKind::midi:
            return std::make_shared<MIDITarget>(mapping, port_, scheduler_);
        case TargetKind::wheel:
            return std::make_shared<WheelTarget>(
                mapping.wheelSource == WheelSource::obsScenes ? obs_ : OBSUse{});
        default:
            return others_.makeTarget(mapping, config);
    }
}

}  // namespace veldrin
