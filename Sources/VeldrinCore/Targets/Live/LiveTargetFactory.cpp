#include "VeldrinCore/Targets/Live/LiveTargetFactory.h"

#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/Live/LiveTarget.h"

namespace veldrin {

std::shared_ptr<ControlTarget> LiveTargetFactory::makeTarget(const EncoderMapping& mapping,
                                                             const AppConfig& config) {
    if (mapping.kind == TargetKind::live) {
        return std::make_shared<LiveTarget>(mapping, live_, scheduler_, clock_);
    }
    return next_.makeTarget(mapping, config);
}

}  // namespace veldrin
