#pragma once

#include <functional>
#include <string>
#include <vector>

#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class KeyValueStore;
class Scheduler;

// Reopens, 0.3 s after launch, the pinned menu-bar panel and the controller windows that were
// open at the last quit ("window.<short name>.open"), in engine order.
class LaunchRestore {
  public:
    static constexpr double kDelay = 0.3;

    struct Actions {
        std::function<bool()> isPanelPinned;
        std::function<void()> showPanel;
        // The engines' window keys (layout short names) at that moment, in engine order.
        std::function<std::vector<std::string>()> windowKeys;
        std::function<void(const std::string& windowKey)> openWindow;
    };

    LaunchRestore(Scheduler& scheduler, const KeyValueStore& defaults, Actions actions);

    static std::string openKey(const std::string& windowKey) {
        return "window." + windowKey + ".open";
    }

  private:
    void restore();

    const KeyValueStore& defaults_;
    Actions actions_;
    Task task_;
};

}  // namespace veldrin
