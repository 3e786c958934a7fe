#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "VeldrinCore/Foundation/LineSplitter.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/Listener.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class Scheduler;
class SocketFactory;
class StreamSocket;

// The app's end of the companion plug-in's line protocol: a Unix socket listener, one
// `Connection` per plug-in instance, the framing of newline-terminated UTF-8 lines and the
// parsing of what a plug-in sends ("hello", "param <index> <value>"). It knows nothing of
// controls; the plug-in driver answers through the connections. Main thread only.
class PluginLink {
  public:
    // A plug-in that sends more than this without a newline loses its connection.
    static constexpr std::size_t kMaxLineBytes = 1024 * 1024;

    // One connected plug-in instance.
    class Connection {
      public:
        // Writes the lines in one piece, each ended by a newline; a newline inside a line
        // becomes a space, so a line never breaks in two. Nothing once the connection closed.
        void send(const std::vector<std::string>& lines);
        bool isClosed() const { return isClosed_; }

        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        ~Connection();

      private:
        friend class PluginLink;
        explicit Connection(std::unique_ptr<StreamSocket> socket);
        void start();
        void received(std::string_view bytes);
        void close();

        // One received line, without its newline, as valid UTF-8.
        std::function<void(const std::string&)> onLine;
        // The connection ended (the peer left, an error, the line cap, or `stop()`); once.
        std::function<void()> onClose;

        std::unique_ptr<StreamSocket> socket_;
        LineSplitter buffer_{kMaxLineBytes};
        std::vector<std::string> lines_;  // lines of the chunk being handled, reused
        std::vector<veldrin::Connection> links_;
        bool isClosed_ = false;
    };

    // `socketPath`: where the plug-ins connect.
    PluginLink(SocketFactory& sockets, Scheduler& scheduler, std::string socketPath);
    ~PluginLink();
    PluginLink(const PluginLink&) = delete;
    PluginLink& operator=(const PluginLink&) = delete;

    // A plug-in moved parameter `index` (as it wrote it) to `value`, clamped to 0…1.
    std::function<void(std::int64_t index, double value)> onParameter;
    // A plug-in said "hello" on this connection and waits for the whole state.
    std::function<void(Connection&)> onConnected;
    // The number of open connections, after every "hello" and after every close.
    std::function<void(int count)> onConnectionCountChange;

    // Starts listening when not listening yet. A listener that can't be made (the path is
    // unusable, another running instance holds the socket) is logged and leaves the link
    // without one until the next start.
    void start();
    // Stops listening, removes the socket file and ends every connection.
    void stop();

    bool isListening() const { return listener_ != nullptr; }
    const std::string& socketPath() const { return socketPath_; }
    // The open connections, in the order they were accepted.
    std::vector<Connection*> connections() const;

  private:
    void accept(std::unique_ptr<StreamSocket> socket);
    void handle(const std::string& line, Connection& connection);
    void closed(Connection& connection);
    void reportCount();

    SocketFactory& sockets_;
    Scheduler& scheduler_;
    std::string socketPath_;
    std::unique_ptr<Listener> listener_;
    std::vector<std::unique_ptr<Connection>> connections_;
    // Closed connections wait here for the next turn of the loop: a socket is never destroyed
    // while it is delivering one of its own signals.
    std::vector<std::unique_ptr<Connection>> closing_;
    Task cleanup_;
};

}  // namespace veldrin
