#pragma once

#include "VeldrinCore/Engine/TargetFactory.h"

namespace veldrin {

class AppLink;
class Scheduler;

// Builds the app-link target of every mapping of kind `appLink` on the app's one link and
// hands every other kind to the factory it wraps.
class AppLinkTargetFactory : public TargetFactory {
  public:
    AppLinkTargetFactory(AppLink& link, Scheduler& scheduler, TargetFactory& others)
        : link_(link), scheduler_(scheduler), others_(others) {}

    std::shared_ptr<ControlTarget> makeTarget(const EncoderMapping& mapping,
                                              const AppConfig& config) override;

  private:
    AppLink& link_;
    Scheduler& scheduler_;
    TargetFactory& others_;
};

}  // namespace veldrin
