#pragma once

#include "VeldrinCore/Engine/TargetFactory.h"

namespace veldrin {

class Clock;
class UAMixerClient;
class UASoloWatcher;

// Builds the UA Console target of every mapping of kind `uaConsole` on the shared client and
// solo watcher, and hands every other kind to `others`.
class UATargetFactory : public TargetFactory {
  public:
    UATargetFactory(UAMixerClient& client, UASoloWatcher& soloWatcher, const Clock& clock,
                    TargetFactory& others)
        : client_(client), soloWatcher_(soloWatcher), clock_(clock), others_(others) {}

    std::shared_ptr<ControlTarget> makeTarget(const EncoderMapping& mapping,
                                              const AppConfig& config) override;

  private:
    UAMixerClient& client_;
    UASoloWatcher& soloWatcher_;
    const Clock& clock_;
    TargetFactory& others_;
};

}  // namespace veldrin
