#pragma once

#include <memory>

#include "VeldrinCore/Engine/TargetFactory.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

class RadioRA2;

// Makes the targets of `radioRA2` mappings on the shared client and hands every other kind
// to `next`.
class RadioRA2TargetFactory : public TargetFactory {
  public:
    RadioRA2TargetFactory(RadioRA2& client, Scheduler& scheduler, const Clock& clock,
                          TargetFactory& next)
        : client_(client), scheduler_(scheduler), clock_(clock), next_(next) {}

    std::shared_ptr<ControlTarget> makeTarget(const EncoderMapping& mapping,
                                              const AppConfig& config) override;

  private:
    RadioRA2& client_;
    Scheduler& scheduler_;
    const Clock& clock_;
    TargetFactory& next_;
};

}  // namespace veldrin
