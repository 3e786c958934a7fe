#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/TransportError.h"

namespace veldrin {

// A named notification with a text object, as posted by some process of this user's session.
struct BusNotification {
    std::string name;
    std::string object;
    // The poster's process id as the bus itself vouches for it; none when the bus couldn't say.
    std::optional<std::int64_t> senderPid;

    bool operator==(const BusNotification&) const = default;
};

// Notifications between the apps of one desktop session (every process of the user sees
// them, this one's own included). Observers run on the main loop.
class NotificationBus {
  public:
    using Observer = std::function<void(const BusNotification&)>;

    virtual ~NotificationBus() = default;

    // Posts to every observer of `name` in the session; an error when there is no bus.
    virtual std::optional<TransportError> post(const std::string& name,
                                               const std::string& object) = 0;
    // Calls `observer` for every notification named `name` until the connection is dropped.
    [[nodiscard]] virtual Connection observe(const std::string& name, Observer observer) = 0;
};

}  // namespace veldrin
