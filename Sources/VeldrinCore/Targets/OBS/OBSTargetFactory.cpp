#include "VeldrinCore/Targets/OBS/OBSTargetFactory.h"

#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/OBS/OBSTarget.h"

namespace veldrin {

std::shared_ptr<ControlTarget> OBSTargetFactory::makeTarget(const EncoderMapping& mapping,
                                                            const AppConfig& config) {
    if (mapping.kind != TargetKind::obs) return others_.makeTarget(mapping, config);
    return std::make_shared<OBSTarget>(mapping, client_, clock_);
}

}  // namespace veldrin
