#pragma once

#include <cstdint>

namespace veldrin {

class ControlEngine;

// Controls whose turn opens a choice wheel. The wheel itself (its items, selection and
// choosing) comes with the wheel display; until then a wheel control's turns and pushes are
// taken here and change nothing, so they never reach a target.
class EngineWheels {
  public:
    explicit EngineWheels(ControlEngine& engine) : engine_(engine) {}

    void wheelTurned(std::uint8_t raw, int slot);
    void wheelStepped(int slot, double delta);
    void wheelPushed(int slot, bool isPressed, bool isToggle);

  private:
    [[maybe_unused]] ControlEngine& engine_;
};

}  // namespace veldrin
