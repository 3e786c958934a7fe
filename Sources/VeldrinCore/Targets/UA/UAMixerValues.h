#pragma once

#include <functional>
#include <string>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

// The UA Mixer Engine's values as the engine follows and sets them: a value is named by its
// path ("/devices/0/inputs/3/Pan"), and a subscription reports every value the mixer sends for
// that path, on the main thread.
class UAMixerValues {
  public:
    // The value as the mixer sent it: usually a number or a Boolean, but anything may come.
    using Handler = std::function<void(const Json& value)>;

    virtual ~UAMixerValues() = default;

    // Follows `path`. When the client already follows it, the handler may be called at once,
    // from inside this call, with the last value known. Destroying the connection ends the
    // subscription.
    [[nodiscard]] virtual Connection subscribe(const std::string& path, Handler handler) = 0;
    // Sets the value at `path`; dropped while the mixer is not connected or the number is not
    // finite.
    virtual void set(const std::string& path, double value) = 0;
    // Asks the mixer to report the value of every followed path again; the values come back
    // to the subscribers like any other. Nothing happens while the mixer is not connected.
    virtual void refreshSubscribedValues() = 0;
};

}  // namespace veldrin
