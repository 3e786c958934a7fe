#include "VeldrinCore/Targets/RadioRA2/RadioRA2TargetFactory.h"

#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2Target.h"

namespace veldrin {

std::shared_ptr<ControlTarget> RadioRA2TargetFactory::makeTarget(const EncoderMapping& mapping,
                                                                 const AppConfig& config) {
    if (mapping.kind == TargetKind::radioRA2) {
        return std::make_shared<RadioRA2Target>(mapping, client_, scheduler_, clock_);
    }
    return next_.makeTarget(mapping, config);
}

}  // namespace veldrin
