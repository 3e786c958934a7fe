#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "VeldrinCore/Platform/StreamSocket.h"

namespace veldrin {

// A stream socket on a non-blocking file descriptor watched by the Qt event loop. It is
// written on the descriptor itself because Qt's sockets end the whole connection when the
// peer half-closes, and this one must go on sending after that.
class PosixStreamSocket : public StreamSocket {
  public:
    // Connects to a TCP host (names resolve asynchronously) or, with `unixPath`, to a Unix
    // socket.
    static std::unique_ptr<PosixStreamSocket> connectTcp(const std::string& host, int port,
                                                         double timeoutSeconds);
    static std::unique_ptr<PosixStreamSocket> connectUnix(const std::string& path,
                                                          double timeoutSeconds);
    // Takes over a connected descriptor, from a listener.
    static std::unique_ptr<PosixStreamSocket> adopt(int descriptor);

    ~PosixStreamSocket() override;

    void send(std::string_view bytes) override;
    void shutdownWrite() override;
    void close() override;
    bool isOpen() const override { return state_ == State::open; }

  private:
    enum class State { connecting, open, closed };

    PosixStreamSocket();
    void startConnecting(int family, const void* address, unsigned length);
    void failLater(TransportError error);
    void watch(bool connecting);
    void onReadable();
    void onWritable();
    void flush();
    void reportWritten(std::size_t count);
    void finish(const std::optional<TransportError>& error);
    void releaseDescriptor();

    QObject context_;  // owns the timers and notifiers' connections
    int fd_ = -1;
    State state_ = State::connecting;
    std::unique_ptr<QSocketNotifier> readNotifier_;
    std::unique_ptr<QSocketNotifier> writeNotifier_;
    QTimer connectTimer_;
    std::string outgoing_;
    std::size_t unreportedWritten_ = 0;  // written since the last `bytesWritten`
    bool writeShutdownRequested_ = false;
    bool writeShut_ = false;
    bool inputEnded_ = false;
};

}  // namespace veldrin
