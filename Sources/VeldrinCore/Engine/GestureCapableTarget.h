#pragma once

#include <functional>
#include <optional>
#include <string>

#include "VeldrinCore/Engine/ControlTarget.h"

namespace veldrin {

// A target that takes the reset-to-default and toggle gestures; targets without it ignore them.
class GestureCapableTarget : public virtual ControlTarget {
  public:
    // Sets the target to its default level and returns that level, 0…1; no value (and no
    // change) when the target has no default.
    virtual std::optional<double> resetToDefault() = 0;

    // Toggles the named switch of this target (a control name of its own channel, or a full
    // path) and calls `completion` once with the new on state. When nothing can be toggled
    // (an empty name, no connection) `completion` is never called.
    virtual void toggle(const std::string& name, std::function<void(bool)> completion) = 0;
};

}  // namespace veldrin
