#pragma once

#include <string>
#include <string_view>

#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/TransportError.h"

namespace veldrin {

// Where a datagram came from.
struct DatagramSender {
    std::string address;
    int port = 0;

    bool operator==(const DatagramSender&) const = default;
};

// A bound UDP socket. Signals fire on the main loop; destroying the socket closes it and
// nothing fires afterwards.
class DatagramSocket {
  public:
    virtual ~DatagramSocket() = default;

    // The bound port (useful after asking for port 0).
    virtual int port() const = 0;
    // Sends one datagram to `host`:`port`; a failure arrives through `failed`.
    virtual void send(std::string_view bytes, const std::string& host, int port) = 0;

    Signal<std::string_view, const DatagramSender&> received;
    Signal<const TransportError&> failed;
};

}  // namespace veldrin
