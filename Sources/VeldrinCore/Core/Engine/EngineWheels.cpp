#include "VeldrinCore/Core/Engine/EngineWheels.h"

namespace veldrin {

void EngineWheels::wheelTurned(std::uint8_t, int) {}
void EngineWheels::wheelStepped(int, double) {}
void EngineWheels::wheelPushed(int, bool, bool) {}

}  // namespace veldrin
