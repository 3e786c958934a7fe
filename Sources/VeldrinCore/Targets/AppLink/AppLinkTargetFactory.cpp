#include "VeldrinCore/Targets/AppLink/AppLinkTargetFactory.h"

#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/AppLink/AppLinkTarget.h"

namespace veldrin {

std::shared_ptr<ControlTarget> AppLinkTargetFactory::makeTarget(const EncoderMapping& mapping,
                                                                const AppConfig& config) {
    if (mapping.kind != TargetKind::appLink) return others_.makeTarget(mapping, config);
    return std::make_shared<AppLinkTarget>(mapping, link_, scheduler_);
}

}  // namespace veldrin
