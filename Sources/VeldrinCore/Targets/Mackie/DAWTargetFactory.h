#pragma once

#include "VeldrinCore/Engine/TargetFactory.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

class MackieControl;

// Makes the targets of `daw` mappings on the Mackie Control emulation and hands every other
// kind to `next`.
class DAWTargetFactory : public TargetFactory {
  public:
    DAWTargetFactory(MackieControl& mackie, Scheduler& scheduler, const Clock& clock,
                     TargetFactory& next)
        : mackie_(mackie), scheduler_(scheduler), clock_(clock), next_(next) {}

    std::shared_ptr<ControlTarget> makeTarget(const EncoderMapping& mapping,
                                              const AppConfig& config) override;

  private:
    MackieControl& mackie_;
    Scheduler& scheduler_;
    const Clock& clock_;
    TargetFactory& next_;
};

}  // namespace veldrin
