#pragma once

#include <functional>
#include <string>

#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Foundation/Uuid.h"

namespace veldrin {

// The audio levels of the system output and of single applications, measured at the sound
// server.
class AppAudioMeters {
  public:
    // The source's two channel levels, 0…1, on the main thread.
    using Handler = std::function<void(double left, double right)>;

    virtual ~AppAudioMeters() = default;

    // `source` is "app:system" for the system output or "app:" + an application's desktop-file
    // id.
    virtual Uuid subscribe(const std::string& source, Handler handler) = 0;
    virtual void unsubscribe(const Uuid& id) = 0;

    // Emitted, on the main thread, each time the per-app meters are switched on or off: the
    // "app:" sources that exist change with it.
    Signal<> enabledChanged;
};

}  // namespace veldrin
