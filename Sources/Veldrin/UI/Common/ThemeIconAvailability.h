#pragma once

#include "Veldrin/UI/Models/Common/IconAvailability.h"

namespace veldrin {

// The icons this desktop draws: symbols its icon theme has an icon for. Applications' icons are
// not looked up, so no application counts as installed.
class ThemeIconAvailability : public IconAvailability {
  public:
    bool hasSymbol(std::string_view symbol) const override;
    bool hasApp(std::string_view appID) const override;
};

}  // namespace veldrin
