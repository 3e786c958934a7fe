#pragma once

#include "VeldrinCore/Engine/TargetFactory.h"

namespace veldrin {

class Clock;
class OBSClient;

// Builds the OBS target of every mapping of kind `obs` on the shared client and hands every
// other kind to the factory it wraps, so integrations can be chained in front of one another.
class OBSTargetFactory : public TargetFactory {
  public:
    OBSTargetFactory(OBSClient& client, const Clock& clock, TargetFactory& others)
        : client_(client), clock_(clock), others_(others) {}

    std::shared_ptr<ControlTarget> makeTarget(const EncoderMapping& mapping,
                                              const AppConfig& config) override;

  private:
    OBSClient& client_;
    const Clock& clock_;
    TargetFactory& others_;
};

}  // namespace veldrin
