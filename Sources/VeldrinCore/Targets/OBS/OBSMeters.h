#pragma once

#include <functional>
#include <string>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

// The audio levels of OBS inputs, as the OBS client measures them.
class OBSMeters {
  public:
    // The input's two channel levels, 0…1, on the main thread.
    using Handler = std::function<void(double left, double right)>;

    virtual ~OBSMeters() = default;

    // Destroying the connection ends the subscription.
    [[nodiscard]] virtual Connection subscribeMeter(const std::string& input, Handler handler) = 0;
};

}  // namespace veldrin
