#pragma once

#include <memory>

#include "VeldrinCore/Engine/ControlTarget.h"

namespace veldrin {

struct AppConfig;
struct EncoderMapping;

// Builds the target object of one mapping. The engine asks it only for kinds that have a
// target (not `none`, `app` or `shift`) and for controls that are not locked.
class TargetFactory {
  public:
    virtual ~TargetFactory() = default;
    virtual std::shared_ptr<ControlTarget> makeTarget(const EncoderMapping& mapping,
                                                      const AppConfig& config) = 0;
};

}  // namespace veldrin
