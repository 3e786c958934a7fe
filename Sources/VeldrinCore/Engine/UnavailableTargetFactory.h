#pragma once

#include "VeldrinCore/Engine/TargetFactory.h"

namespace veldrin {

// The factory for integrations that are not built into this program yet: every kind gets a
// target that does nothing and reports, as an error status, that its integration is not
// available.
class UnavailableTargetFactory : public TargetFactory {
  public:
    std::shared_ptr<ControlTarget> makeTarget(const EncoderMapping& mapping,
                                              const AppConfig& config) override;
};

}  // namespace veldrin
