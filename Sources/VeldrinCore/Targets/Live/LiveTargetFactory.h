#pragma once

#include "VeldrinCore/Engine/TargetFactory.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

class AbletonLive;

// Makes the targets of `live` mappings on the shared Live link and hands every other kind to
// `next`.
class LiveTargetFactory : public TargetFactory {
  public:
    LiveTargetFactory(AbletonLive& live, Scheduler& scheduler, const Clock& clock,
                      TargetFactory& next)
        : live_(live), scheduler_(scheduler), clock_(clock), next_(next) {}

    std::shared_ptr<ControlTarget> makeTarget(const EncoderMapping& mapping,
                                              const AppConfig& config) override;

  private:
    AbletonLive& live_;
    Scheduler& scheduler_;
    const Clock& clock_;
    TargetFactory& next_;
};

}  // namespace veldrin
