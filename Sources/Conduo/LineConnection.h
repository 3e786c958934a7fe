#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Conduo/DrainingConnections.h"
#include "Conduo/Limits.h"
#include "Conduo/Message.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/SocketFactory.h"
#include "VeldrinCore/Platform/StreamSocket.h"

namespace conduo {

// One loopback TCP connection carrying Conduo messages, one per line: it cuts the byte stream
// into lines, decodes each into a `Message` for its owner, writes messages as lines through a
// bounded send queue, and closes either at once or after telling the peer why.
//
// Every way of ending reaches the owner as exactly one `onClose` call, made synchronously
// inside whatever ended it; afterwards the connection is inert (sends, closes and bytes are
// ignored). Callbacks may call any operation of the connection, and the owner may even
// destroy it from inside one. Destroying a connection that is not draining closes its socket.
class LineConnection {
  public:
    enum class State { created, preparing, ready, closed };

    // Wraps an accepted socket (or one still connecting); nothing happens before `start()`.
    LineConnection(std::unique_ptr<veldrin::StreamSocket> socket, veldrin::Scheduler& scheduler,
                   DrainingConnections& draining);
    ~LineConnection();
    LineConnection(const LineConnection&) = delete;
    LineConnection& operator=(const LineConnection&) = delete;

    // A connection to 127.0.0.1 at `port`, not started.
    static std::unique_ptr<LineConnection> loopback(int port, veldrin::SocketFactory& sockets,
                                                    veldrin::Scheduler& scheduler,
                                                    DrainingConnections& draining);

    // Set before `start()`.
    std::function<void()> onReady;
    std::function<void(const Message&)> onMessage;
    std::function<void()> onClose;
    // The longest line accepted, in bytes; the owner may change it at any time, also while
    // handling a line (the following lines of the same read are measured against the new one).
    std::size_t maxLine = Limits::maxLine;

    // Starts following the socket: `onReady` once it is connected, then lines as they come.
    void start();
    // Writes the message as one line; a send that would pass the queue limits (lines or bytes
    // not yet written) drops the line and closes the connection at once.
    void send(const Message& message);
    // Sends an "error" line with `sayingError` (as given) and closes; the socket lingers
    // half-closed for a moment so the peer can read it.
    void close(std::string_view sayingError);
    // Closes at once without a line.
    void close();

    State state() const { return state_; }

  private:
    struct Outstanding {
        std::size_t length;
        std::size_t unwritten;
    };

    void becomeReady();
    void received(std::string_view bytes);
    void consume(std::string_view bytes);
    bool handleLine(std::string_view line);
    void closeForLongLine();
    void written(std::size_t count);
    void closeAtOnce();
    void finish();

    std::unique_ptr<veldrin::StreamSocket> socket_;
    veldrin::Scheduler& scheduler_;
    DrainingConnections& draining_;
    State state_ = State::created;
    std::string buffer_;
    std::size_t queued_ = 0;
    std::size_t queuedBytes_ = 0;
    std::deque<Outstanding> outstanding_;
    // Set to false when the connection is destroyed, so code running after a callback can
    // tell that the owner let go of it inside the callback.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    veldrin::Task readyTask_;
    veldrin::Connection connectedSlot_, receivedSlot_, endSlot_, closedSlot_, writtenSlot_;
};

}  // namespace conduo
