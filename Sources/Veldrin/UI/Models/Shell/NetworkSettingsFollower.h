#pragma once

#include <functional>

#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Model/NetworkSettings.h"

namespace veldrin {

class ControlEngine;

// Hands the main engine's connection settings to the OBS and RadioRA 2 clients: once at once,
// then on every change of them, and never for changes elsewhere in the configuration.
class NetworkSettingsFollower {
  public:
    using Apply = std::function<void(const NetworkSettings&)>;

    NetworkSettingsFollower(const ControlEngine& main, Apply apply);

  private:
    Apply apply_;
    NetworkSettings last_;
    Connection configChanged_;
};

}  // namespace veldrin
