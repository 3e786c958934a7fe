#pragma once

#include <functional>
#include <string>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

// The audio levels of the system output and of single applications, measured at the sound
// server.
class AppAudioMeters {
  public:
    // The source's two channel levels, 0…1, on the main thread.
    using Handler = std::function<void(double left, double right)>;

    virtual ~AppAudioMeters() = default;

    // `source` is "app:system" for the system output or "app:" + an application's desktop-file
    // id. Destroying the connection ends the subscription.
    [[nodiscard]] virtual Connection subscribeMeter(const std::string& source, Handler handler) = 0;

    // Emitted, on the main thread, each time the per-app meters are switched on or off: the
    // "app:" sources that exist change with it.
    Signal<> enabledChanged;
};

}  // namespace veldrin
