#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Support/ManualScheduler.h"
#include "VeldrinCore/Platform/SocketFactory.h"

namespace veldrin::test {

// A stream socket whose peer is the test: it accepts, sends bytes, half-closes or fails the
// connection, and reads back every byte the code under test sent. Connect time-outs run in
// the scheduler's virtual time.
class FakeStreamSocket : public StreamSocket {
  public:
    FakeStreamSocket(std::string peerHost, int peerPort, bool open)
        : host(std::move(peerHost)), port(peerPort), open_(open) {}
    ~FakeStreamSocket() override {
        if (onDestroyed) onDestroyed();
    }

    void send(std::string_view bytes) override;
    void shutdownWrite() override { wroteEnd = true; }
    void close() override;
    bool isOpen() const override { return open_; }

    // The peer's side.
    void acceptConnection();
    void peerSends(std::string_view bytes) { received(bytes); }
    void peerShutsDownWrite() { endOfInput(); }
    // The system took `count` more of the bytes sent (reported as `bytesWritten`).
    void completeWrites(std::size_t count) { bytesWritten(count); }
    void fail(TransportError::Kind kind, const std::string& message);
    // Everything sent since the last call.
    std::string takeSent() { return std::exchange(sent, {}); }

    const std::string host;
    const int port;
    std::string sent;
    // Called after each send that reaches `sent` (a peer that answers sets it).
    std::function<void()> onSent;
    // Called when the code under test destroys the socket.
    std::function<void()> onDestroyed;
    bool wroteEnd = false;
    bool closedLocally = false;
    Task connectTimeout;

  private:
    void finish(const std::optional<TransportError>& error);

    bool open_;
    bool ended_ = false;
    std::string waiting_;  // bytes sent before the connection was made
};

class FakeListener : public Listener {
  public:
    FakeListener(int port, Listener::AcceptHandler onAccept)
        : port_(port), onAccept_(std::move(onAccept)) {}
    ~FakeListener() override;

    int port() const override { return port_; }

    // A peer connects; returns the socket the code under test got, to play the peer with.
    FakeStreamSocket* connectPeer(const StreamPeer& peer);

    bool* destroyed = nullptr;
    // Called with each new peer's socket before the code under test gets it (which may drop it
    // at once).
    std::function<void(FakeStreamSocket&)> beforeAccept;

  private:
    int port_;
    Listener::AcceptHandler onAccept_;
};

class FakeDatagramSocket : public DatagramSocket {
  public:
    struct Sent {
        std::string bytes;
        std::string host;
        int port = 0;
        bool operator==(const Sent&) const = default;
    };

    explicit FakeDatagramSocket(int port) : port_(port) {}

    int port() const override { return port_; }
    void send(std::string_view bytes, const std::string& host, int port) override {
        sentDatagrams.push_back(Sent{std::string(bytes), host, port});
    }

    void deliver(std::string_view bytes, const DatagramSender& from) { received(bytes, from); }

    std::vector<Sent> sentDatagrams;

  private:
    int port_;
};

// Hands out fake sockets and keeps them where the test can reach them (each stays reachable
// only while the code under test owns it: the test reads the pointer right after the call).
class FakeSocketFactory : public SocketFactory {
  public:
    explicit FakeSocketFactory(ManualScheduler& scheduler) : scheduler_(scheduler) {}

    std::unique_ptr<StreamSocket> connect(const std::string& host, int port,
                                          double timeoutSeconds) override;
    std::unique_ptr<StreamSocket> connectUnix(const std::string& path,
                                              double timeoutSeconds) override;
    ListenResult listen(BindScope scope, int port, Listener::AcceptHandler onAccept) override;
    ListenResult listenUnix(const std::string& path, Listener::AcceptHandler onAccept) override;
    DatagramResult bindDatagram(BindScope scope, int port) override;

    // The latest of each, as made.
    FakeStreamSocket* lastConnection = nullptr;
    FakeListener* lastListener = nullptr;
    FakeDatagramSocket* lastDatagramSocket = nullptr;
    std::vector<std::string> connectAttempts;  // "host:port" or the Unix path, in order
    // Called with each new outgoing connection (a peer that accepts or refuses sets it).
    std::function<void(FakeStreamSocket&)> onConnect;
    std::optional<BindScope> lastScope;
    // Set to make the next listen or bind fail.
    std::optional<TransportError> nextBindError;

  private:
    std::unique_ptr<StreamSocket> makeConnection(const std::string& host, int port,
                                                 double timeoutSeconds);

    ManualScheduler& scheduler_;
    int nextPort_ = 50000;
};

}  // namespace veldrin::test
