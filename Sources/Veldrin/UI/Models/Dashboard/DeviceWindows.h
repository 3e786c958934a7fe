#pragma once

#include <functional>
#include <set>
#include <string>

#include "VeldrinCore/Foundation/Published.h"

namespace veldrin {

class ControlEngine;
class KeyValueStore;

// Which controllers have a window of their own, by layout short name. Each controller's
// "window.<short name>.open" follows its window's visibility, so the windows open at the last
// quit can be reopened at launch. One for the app; main thread only.
class DeviceWindows {
  public:
    explicit DeviceWindows(KeyValueStore& defaults) : defaults_(defaults) {}

    // Empty at creation: not read back from the stored keys.
    const Published<std::set<std::string>>& open() const { return open_; }
    void setOpen(const ControlEngine& engine, bool isOpen);
    void setOpen(const std::string& shortName, bool isOpen);
    // Whether the controller's window was open at the last quit (a missing key reads false).
    bool wasOpen(const std::string& shortName) const;

    static std::string openKey(const std::string& shortName);

    // Opens or closes a controller's own window; set by the app's wiring.
    std::function<void(ControlEngine&)> toggle;

  private:
    KeyValueStore& defaults_;
    Published<std::set<std::string>> open_;
};

}  // namespace veldrin
