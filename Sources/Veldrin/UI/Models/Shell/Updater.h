#pragma once

#include <set>
#include <string>

#include "VeldrinCore/Foundation/Published.h"

namespace veldrin {

class KeyValueStore;

// The app's side of self-updating. This system has no update framework, so updating never
// runs: `start()` makes no updater, `canCheck` stays false and checks do nothing. The
// pre-release choice is still kept under "updateChannel" and answers the allowed channels.
class Updater {
  public:
    static constexpr const char* kChannelKey = "updateChannel";
    static constexpr const char* kTestingChannel = "testing";

    // Reads the pre-release choice.
    explicit Updater(KeyValueStore& defaults);

    // Starts updating where an update framework and a feed exist; here, nothing.
    void start();
    // Whether an updater was made by `start()`.
    bool hasController() const { return false; }

    // A check for updates can be started now (enables the check entries).
    const Published<bool>& canCheck() const { return canCheck_; }
    // The updater's automatic-check setting, mirrored; without an updater nothing is written.
    const Published<bool>& checksAutomatically() const { return checksAutomatically_; }
    void setChecksAutomatically(bool checks);
    // Test builds wanted: "updateChannel" is "testing" while on and removed while off.
    const Published<bool>& getsTestBuilds() const { return getsTestBuilds_; }
    void setGetsTestBuilds(bool gets);

    // A user-initiated check; nothing happens without an updater.
    void checkForUpdates();

    // The channels the updater may offer, read from the defaults at every call: {"testing"}
    // while "updateChannel" is "testing", else none.
    std::set<std::string> allowedChannels() const;

  private:
    KeyValueStore& defaults_;
    Published<bool> canCheck_{false};
    Published<bool> checksAutomatically_{false};
    Published<bool> getsTestBuilds_{false};
};

}  // namespace veldrin
