#pragma once

#include <memory>

namespace veldrin {

// A weak copy of the engine's lifetime token: callbacks and jobs that outlive a call lock it to
// learn whether the engine (and so every part) still exists.
using EngineLifetime = std::weak_ptr<const void>;

}  // namespace veldrin
