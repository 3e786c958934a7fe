#pragma once

#include "Veldrin/UI/Models/Common/IconAvailability.h"

namespace veldrin {

class Workspace;

// The icons this desktop can draw: symbols that the app's symbol table resolves, and
// applications the desktop has an entry for.
class DesktopIconAvailability : public IconAvailability {
  public:
    explicit DesktopIconAvailability(const Workspace& workspace) : workspace_(workspace) {}

    bool hasSymbol(std::string_view symbol) const override;
    bool hasApp(std::string_view appID) const override;

  private:
    const Workspace& workspace_;
};

}  // namespace veldrin
