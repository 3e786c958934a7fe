#pragma once

#include <string>
#include <string_view>

namespace veldrin {

// Server-sent events as they go on the wire: "event: <name>", one "data:" line per line of
// the payload, and an empty line.
struct WebEventFormat {
    // The first bytes of a stream: how long the browser waits before it reconnects.
    static std::string opening(int retryMilliseconds);
    static std::string event(std::string_view name, std::string_view data);
    // An event with nothing to say ("alive"): it keeps the connection alive, lets the server
    // notice a gone peer and tells a page that a silent stream still works (a page cannot see
    // comment lines).
    static std::string keepAlive();
};

}  // namespace veldrin
