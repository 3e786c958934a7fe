#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/TransportError.h"

namespace veldrin {

// One byte-stream connection (TCP or a Unix socket), made by `SocketFactory::connect...` or
// accepted by a `Listener`. Signals fire on the main loop, never from inside a call on the
// socket, so a caller connects to them right after making it. Destroying the socket closes it
// at once and nothing fires afterwards.
class StreamSocket {
  public:
    virtual ~StreamSocket() = default;

    // Queues bytes to send, in order. Bytes given before `connected` wait for it; bytes given
    // after `shutdownWrite()` or after the socket closed are dropped.
    virtual void send(std::string_view bytes) = 0;
    // Half-close: the peer reads the end of the stream once the queued bytes are out, while
    // this side goes on receiving.
    virtual void shutdownWrite() = 0;
    // Closes both directions now; `closed` fires with no error.
    virtual void close() = 0;

    virtual bool isOpen() const = 0;

    // The connection is established (for a connecting socket; an accepted one starts open).
    Signal<> connected;
    // Bytes as they arrive, in arbitrary pieces.
    Signal<std::string_view> received;
    // The peer half-closed: no more bytes will arrive; sending still works.
    Signal<> endOfInput;
    // So many more of the bytes given to `send` have been handed to the system, in the order
    // they were given: a caller that counts what it sent knows when each send is done (and a
    // slow peer shows as bytes that stay unwritten).
    Signal<std::size_t> bytesWritten;
    // The connection is over: no error after `close()` or an orderly end of both directions,
    // else the reason (refused, timed out, lost, ...). Fires once.
    Signal<const std::optional<TransportError>&> closed;
};

}  // namespace veldrin
