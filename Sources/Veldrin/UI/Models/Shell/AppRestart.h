#pragma once

#include <optional>
#include <string>

namespace veldrin {

// The app's restart after a controller description changed (descriptions are read only at
// launch). The screens that install or save a description ask `canRestart` to offer it, and
// `relaunch` when the user agrees.
class AppRestart {
  public:
    virtual ~AppRestart() = default;

    // Whether this run can start itself again (the installed app can; a test program can't).
    virtual bool canRestart() const = 0;
    // Starts a helper that waits for this process to end and then starts the app again, and
    // quits the app the normal way. Gives why the helper could not be started, and the app
    // then keeps running.
    virtual std::optional<std::string> relaunch() = 0;
};

}  // namespace veldrin
