#include "VeldrinCore/Targets/UA/UATargetFactory.h"

#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/UA/UAConsoleTarget.h"

namespace veldrin {

std::shared_ptr<ControlTarget> UATargetFactory::makeTarget(const EncoderMapping& mapping,
                                                           const AppConfig& config) {
    if (mapping.kind != TargetKind::uaConsole) return others_.makeTarget(mapping, config);
    return std::make_shared<UAConsoleTarget>(mapping.parameter, mapping.uaTurn, mapping.uaPush,
                                             client_, soloWatcher_, clock_);
}

}  // namespace veldrin
