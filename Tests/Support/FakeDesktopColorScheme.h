#pragma once

#include "VeldrinCore/Platform/DesktopColorScheme.h"

namespace veldrin::test {

// The desktop's light or dark preference, set by the test.
class FakeDesktopColorScheme : public DesktopColorScheme {
  public:
    bool dark = false;
    bool prefersDark() const override { return dark; }
    void become(bool isDark) {
        dark = isDark;
        changed.notify(isDark);
    }
};

}  // namespace veldrin::test
