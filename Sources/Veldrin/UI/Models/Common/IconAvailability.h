#pragma once

#include <string_view>

namespace veldrin {

// Which icons the running system can draw: symbols by name, and applications by id.
class IconAvailability {
  public:
    virtual ~IconAvailability() = default;
    virtual bool hasSymbol(std::string_view symbol) const = 0;
    // `appID` is what follows "app:" in a knob icon string.
    virtual bool hasApp(std::string_view appID) const = 0;
};

}  // namespace veldrin
