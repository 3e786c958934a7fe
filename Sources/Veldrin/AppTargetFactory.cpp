#include "Veldrin/AppTargetFactory.h"

#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Model/TargetKind.h"
#include "VeldrinCore/Targets/Hue/HueLightTarget.h"

namespace veldrin {

std::shared_ptr<ControlTarget> AppTargetFactory::makeTarget(const EncoderMapping& mapping,
                                                            const AppConfig& config) {
    if (mapping.kind == TargetKind::hueLight) return HueLightTarget::make(hue_, mapping, config);
    return unavailable_.makeTarget(mapping, config);
}

}  // namespace veldrin
