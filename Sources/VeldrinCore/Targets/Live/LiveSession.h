#pragma once

#include <cstdint>
#include <functional>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

// What the engine asks of the Ableton Live link: track meters and the session box.
class LiveSession {
  public:
    // One level of the track, in the scale the link delivers, on the main thread.
    using Handler = std::function<void(double level)>;

    virtual ~LiveSession() = default;

    // Track 0 is the selected track, n > 0 the n-th track, n < 0 place −n in the session box.
    // Each subscription counts as one use of the link; the first use starts it, and giving back
    // the last one (destroying the last connection) stops it.
    [[nodiscard]] virtual Connection subscribeMeter(std::int64_t track, Handler handler) = 0;
    // One request per requester (an engine passes itself); Live shows its session box while
    // any requester wants it.
    virtual void setBoxWanted(bool wanted, const void* requester) = 0;
};

}  // namespace veldrin
