#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/TransportError.h"

namespace veldrin {

// How a WebSocket ended: the code and reason of the close frame, or, when the connection
// failed or broke without one, `kNoCloseFrame` and the failure.
struct WebSocketClose {
    // Never a code the protocol itself defines (those are 1000 and up).
    static constexpr int kNoCloseFrame = 0;

    int code = kNoCloseFrame;
    std::string reason;
    // Set exactly when `code` is `kNoCloseFrame`.
    std::optional<TransportError> error;

    bool operator==(const WebSocketClose&) const = default;
};

// One WebSocket connection. Signals fire on the main loop; destroying it drops the
// connection without a close frame and nothing fires afterwards.
class WebSocket {
  public:
    virtual ~WebSocket() = default;

    // Sends a text message; dropped unless open.
    virtual void sendText(std::string_view text) = 0;
    // Starts the closing handshake; `closed` fires when it completes (or the peer vanishes).
    virtual void close(int code, const std::string& reason) = 0;

    virtual bool isOpen() const = 0;

    Signal<> opened;
    Signal<std::string_view> textReceived;
    Signal<const WebSocketClose&> closed;
};

// Opens WebSocket connections ("ws://" or "wss://" URLs).
class WebSocketClient {
  public:
    virtual ~WebSocketClient() = default;

    // Starts opening; a bad URL or a failed handshake closes it with `kNoCloseFrame`.
    virtual std::unique_ptr<WebSocket> open(const std::string& url) = 0;
};

}  // namespace veldrin
