#pragma once

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

// The desktop's light or dark preference, for an app that follows it.
class DesktopColorScheme {
  public:
    virtual ~DesktopColorScheme() = default;

    // True while the desktop prefers dark windows; false when it prefers light or says nothing.
    virtual bool prefersDark() const = 0;

    // Emitted with the new preference after it changed.
    Signal<bool> changed;
};

}  // namespace veldrin
