#pragma once

#include "Veldrin/UI/Models/Common/IconAvailability.h"

namespace veldrin {

class Workspace;

// The icons this desktop draws: symbols the app draws itself or its icon theme has an icon for
// (on any desktop: without one a fallback theme is taken), and applications `workspace` has a
// desktop entry for (none without a workspace).
class ThemeIconAvailability : public IconAvailability {
  public:
    explicit ThemeIconAvailability(const Workspace* workspace = nullptr);

    bool hasSymbol(std::string_view symbol) const override;
    bool hasApp(std::string_view appID) const override;

  private:
    const Workspace* workspace_;
};

}  // namespace veldrin
