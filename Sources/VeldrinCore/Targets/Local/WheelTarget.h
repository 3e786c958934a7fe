#pragma once

#include <functional>

#include "VeldrinCore/Engine/ControlTarget.h"

namespace veldrin {

// The target of a wheel control. The engine opens, steps and chooses wheels itself; this
// target only keeps the OBS client in use while its wheel offers OBS's scenes, so the scene
// list is current when the wheel opens.
class WheelTarget : public ControlTarget {
  public:
    // Counting one user of a shared client in and out (the OBS client's retain and release).
    struct ClientUse {
        std::function<void()> retain;
        std::function<void()> release;
    };

    // A wheel of OBS scenes gets the OBS client's use; any other wheel gets none.
    explicit WheelTarget(ClientUse obs) : obs_(std::move(obs)) {}

    void start() override;
    void stop() override;
    void encoderChanged(double) override {}
    void pushChanged(bool) override {}
    void recall(std::optional<double>, std::optional<bool>) override {}

  private:
    ClientUse obs_;
    bool isUsingOBS_ = false;
};

}  // namespace veldrin
