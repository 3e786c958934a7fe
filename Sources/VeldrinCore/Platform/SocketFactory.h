#pragma once

#include <memory>
#include <string>
#include <variant>

#include "VeldrinCore/Platform/DatagramSocket.h"
#include "VeldrinCore/Platform/Listener.h"
#include "VeldrinCore/Platform/StreamSocket.h"
#include "VeldrinCore/Platform/TransportError.h"

namespace veldrin {

// Which addresses a listener or datagram socket binds: loopback only, or every interface.
enum class BindScope { loopback, anyAddress };

// Makes stream sockets, listeners and datagram sockets.
class SocketFactory {
  public:
    using ListenResult = std::variant<std::unique_ptr<Listener>, TransportError>;
    using DatagramResult = std::variant<std::unique_ptr<DatagramSocket>, TransportError>;

    virtual ~SocketFactory() = default;

    // Starts connecting to `host`:`port` (a name, an IPv4 literal or an IPv6 literal, with or
    // without brackets). A connection not made within `timeoutSeconds` closes with timedOut;
    // a bad host or port closes with invalidAddress, on the main loop like any other failure.
    virtual std::unique_ptr<StreamSocket> connect(const std::string& host, int port,
                                                  double timeoutSeconds) = 0;
    // The same for the Unix socket at `path`.
    virtual std::unique_ptr<StreamSocket> connectUnix(const std::string& path,
                                                      double timeoutSeconds) = 0;

    // Listens on `port` (0: any free port).
    virtual ListenResult listen(BindScope scope, int port, Listener::AcceptHandler onAccept) = 0;
    // Listens on a Unix socket at `path` (which must fit a socket address's 108 bytes), in a
    // folder made private to the user, with a socket only the user can reach. A stale socket
    // file there is replaced; a live one of another running instance is not (refused).
    virtual ListenResult listenUnix(const std::string& path, Listener::AcceptHandler onAccept) = 0;

    // Binds a datagram socket to `port` (0: any free port).
    virtual DatagramResult bindDatagram(BindScope scope, int port) = 0;
};

}  // namespace veldrin
