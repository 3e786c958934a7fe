#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace veldrin {

// What the system knows about the local processes a peer claims to be: which processes run
// an application, and whose is the listener on a loopback port. Used to judge an app's
// announcement before connecting to it.
class LocalPeers {
  public:
    virtual ~LocalPeers() = default;

    // The process ids of the running application with this identifier (a desktop-file id,
    // with or without its ".desktop"); empty when no such application runs.
    virtual std::vector<std::int64_t> applicationProcesses(const std::string& identifier) const = 0;
    // Whether the TCP listener that takes connections to 127.0.0.1 at `port` belongs to this
    // process's user; false when nothing listens there.
    virtual bool loopbackListenerIsOurs(int port) const = 0;
};

}  // namespace veldrin
