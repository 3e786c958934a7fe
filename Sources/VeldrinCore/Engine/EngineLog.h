#pragma once

namespace veldrin {

// The log subsystem of every engine line.
inline constexpr const char* kEngineLogSubsystem = "VeldrinCore";

}  // namespace veldrin
