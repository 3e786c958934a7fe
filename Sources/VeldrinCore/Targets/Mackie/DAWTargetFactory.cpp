#include "VeldrinCore/Targets/Mackie/DAWTargetFactory.h"

#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/Mackie/DAWTarget.h"

namespace veldrin {

std::shared_ptr<ControlTarget> DAWTargetFactory::makeTarget(const EncoderMapping& mapping,
                                                            const AppConfig& config) {
    if (mapping.kind == TargetKind::daw) {
        return std::make_shared<DAWTarget>(mapping, mackie_, scheduler_, clock_);
    }
    return next_.makeTarget(mapping, config);
}

}  // namespace veldrin
