#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "VeldrinCore/Web/WebRequest.h"
#include "VeldrinCore/Web/WebResponse.h"

namespace veldrin {

// One open event stream to a browser. Main thread only.
class WebEventSink {
  public:
    virtual ~WebEventSink() = default;
    // Queues `chunk` for the peer; nothing once the stream has ended.
    virtual void send(std::string_view chunk) = 0;
    // Bytes queued and not yet taken by the peer.
    virtual std::size_t queuedBytes() const = 0;
    // Ends the stream from this side; the closed handler is not called for it.
    virtual void close() = 0;
    // Called once, later on the main loop (never from within `send`), when the peer goes or
    // the connection fails.
    virtual void setClosedHandler(std::function<void()> closed) = 0;
};

// An HTTP server on a TCP port that hands every request to `handler` on the main thread and
// sends its answer back. The implementation owns the parsing, its limits and time-outs.
class WebListener {
  public:
    using Handler = std::function<WebResponse(const WebRequest&)>;

    virtual ~WebListener() = default;
    // Listens on loopback (127.0.0.1 and ::1 where present), or on every interface with
    // `allInterfaces`; replaces an earlier listener. The system's reason on failure.
    virtual std::optional<std::string> listen(int port, bool allInterfaces, Handler handler) = 0;
    // Stops listening and ends every open connection and stream at once.
    virtual void stop() = 0;
    // The port listened on (the system's choice when 0 was asked for); 0 while stopped.
    virtual int boundPort() const = 0;
};

}  // namespace veldrin
