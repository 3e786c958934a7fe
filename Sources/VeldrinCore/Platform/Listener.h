#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "VeldrinCore/Platform/StreamSocket.h"

namespace veldrin {

// Who connected to a listener: the address and port of a TCP peer, or, on a Unix socket, the
// user id the kernel reports for the peer process.
struct StreamPeer {
    std::string address;
    int port = 0;
    std::optional<std::uint32_t> uid;

    bool operator==(const StreamPeer&) const = default;
};

// A listening socket; destroying it stops listening (connections it accepted live on). A Unix
// listener lives in a folder only its user may enter (mode 0700) and accepts only peers of
// the same user; others are closed before they are announced.
class Listener {
  public:
    using AcceptHandler = std::function<void(std::unique_ptr<StreamSocket>, const StreamPeer&)>;

    virtual ~Listener() = default;

    // The bound TCP port (useful after asking for port 0); 0 for a Unix listener.
    virtual int port() const = 0;
};

}  // namespace veldrin
