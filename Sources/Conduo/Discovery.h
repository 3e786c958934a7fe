#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Conduo/ObserverBag.h"

namespace conduo {

// The names of the three discovery notifications: a provider announces where it listens and
// says goodbye when it stops; a consumer asks every provider to announce itself again.
struct Discovery {
    // One notification as a discovery handler sees it.
    struct Notice {
        // The notification's text; none when it carried no text.
        std::optional<std::string> object;
        // The poster's process id as the bus vouches for it; none when the bus can't say.
        std::optional<std::int64_t> senderPid;

        bool operator==(const Notice&) const = default;
    };
    using Handler = std::function<void(const Notice&)>;

    std::string prefix;

    // The prefix every app that speaks the protocol shares.
    static Discovery standard() { return Discovery{"org.conduo.protocol"}; }

    std::string announceName() const { return prefix + ".announce"; }
    std::string goodbyeName() const { return prefix + ".goodbye"; }
    std::string queryName() const { return prefix + ".query"; }

    // Calls `handler` on the main loop for every notification named `name`, from any sender,
    // until `bag` removes its registrations. Observing a name twice registers twice.
    static void observe(const std::string& name, ObserverBag& bag, Handler handler);

    bool operator==(const Discovery&) const = default;
};

}  // namespace conduo
