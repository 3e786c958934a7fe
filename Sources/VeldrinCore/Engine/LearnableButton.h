#pragma once

namespace veldrin {

// The hardware button the engine is learning.
enum class LearnableButton { shift, meter };

}  // namespace veldrin
