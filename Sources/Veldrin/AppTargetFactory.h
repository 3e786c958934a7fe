#pragma once

#include "VeldrinCore/Engine/TargetFactory.h"
#include "VeldrinCore/Engine/UnavailableTargetFactory.h"

namespace veldrin {

class HueLightServices;

// The app's targets: Hue lights through the shared per-bridge services; every integration
// not built yet gets a target that says so.
class AppTargetFactory : public TargetFactory {
  public:
    explicit AppTargetFactory(HueLightServices& hue) : hue_(hue) {}

    std::shared_ptr<ControlTarget> makeTarget(const EncoderMapping& mapping,
                                              const AppConfig& config) override;

  private:
    HueLightServices& hue_;
    UnavailableTargetFactory unavailable_;
};

}  // namespace veldrin
