#pragma once

#include <functional>
#include <string>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

// The meters other apps offer over the Conduo protocol.
class AppLinkMeters {
  public:
    // The meter's two levels, 0…1, on the main thread.
    using Handler = std::function<void(double left, double right)>;

    virtual ~AppLinkMeters() = default;

    // Whether the known app `app` has a control `control` of kind meter.
    virtual bool offersMeter(const std::string& app, const std::string& control) const = 0;
    // `source` is "link:" + app + "/" + control. Destroying the connection ends the
    // subscription.
    [[nodiscard]] virtual Connection subscribeMeter(const std::string& source, Handler handler) = 0;

    // Emitted, on the main thread, when the list of meters a linked app offers changes (not
    // when it stays the same).
    Signal<> metersChanged;
};

}  // namespace veldrin
