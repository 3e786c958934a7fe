#pragma once

#include <cstdint>
#include <functional>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

// The strip meters a DAW sends to the Mackie Control emulation.
class MackieMeters {
  public:
    // One level of the strip, in the scale the emulation delivers, on the main thread.
    using Handler = std::function<void(double level)>;

    virtual ~MackieMeters() = default;

    // Starts the emulation when it is not running. Destroying the connection ends the
    // subscription.
    [[nodiscard]] virtual Connection subscribeMeter(std::int64_t strip, Handler handler) = 0;
};

}  // namespace veldrin
