#pragma once

#include <cstdint>
#include <functional>

#include "VeldrinCore/Foundation/Uuid.h"

namespace veldrin {

// The strip meters a DAW sends to the Mackie Control emulation.
class MackieMeters {
  public:
    // One level of the strip, in the scale the emulation delivers, on the main thread.
    using Handler = std::function<void(double level)>;

    virtual ~MackieMeters() = default;

    // Starts the emulation when it is not running.
    virtual Uuid subscribeMeter(std::int64_t strip, Handler handler) = 0;
    virtual void unsubscribeMeter(const Uuid& id) = 0;
};

}  // namespace veldrin
