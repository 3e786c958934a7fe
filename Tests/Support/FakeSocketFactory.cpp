#include "Support/FakeSocketFactory.h"

namespace veldrin::test {

void FakeStreamSocket::send(std::string_view bytes) {
    if (ended_ || wroteEnd) return;
    if (open_) {
        sent.append(bytes);
        if (onSent) onSent();
    } else {
        waiting_.append(bytes);
    }
}

void FakeStreamSocket::close() {
    closedLocally = true;
    finish(std::nullopt);
}

void FakeStreamSocket::acceptConnection() {
    if (ended_ || open_) return;
    connectTimeout.cancel();
    open_ = true;
    sent.append(std::exchange(waiting_, {}));
    connected();
    if (!sent.empty() && onSent) onSent();
}

void FakeStreamSocket::fail(TransportError::Kind kind, const std::string& message) {
    finish(TransportError{kind, message});
}

void FakeStreamSocket::finish(const std::optional<TransportError>& error) {
    if (ended_) return;
    ended_ = true;
    open_ = false;
    connectTimeout.cancel();
    closed(error);
}

FakeListener::~FakeListener() {
    if (destroyed) *destroyed = true;
}

FakeStreamSocket* FakeListener::connectPeer(const StreamPeer& peer) {
    auto socket = std::make_unique<FakeStreamSocket>(peer.address, peer.port, true);
    FakeStreamSocket* raw = socket.get();
    if (beforeAccept) beforeAccept(*raw);
    onAccept_(std::move(socket), peer);
    return raw;
}

std::unique_ptr<StreamSocket> FakeSocketFactory::connect(const std::string& host, int port,
                                                         double timeoutSeconds) {
    connectAttempts.push_back(host + ":" + std::to_string(port));
    return makeConnection(host, port, timeoutSeconds);
}

std::unique_ptr<StreamSocket> FakeSocketFactory::connectUnix(const std::string& path,
                                                             double timeoutSeconds) {
    connectAttempts.push_back(path);
    return makeConnection(path, 0, timeoutSeconds);
}

std::unique_ptr<StreamSocket> FakeSocketFactory::makeConnection(const std::string& host, int port,
                                                                double timeoutSeconds) {
    auto socket = std::make_unique<FakeStreamSocket>(host, port, false);
    FakeStreamSocket* raw = socket.get();
    raw->connectTimeout = scheduler_.after(timeoutSeconds, [raw] {
        raw->fail(TransportError::Kind::timedOut, "The connection timed out.");
    });
    lastConnection = raw;
    if (onConnect) onConnect(*raw);
    return socket;
}

SocketFactory::ListenResult FakeSocketFactory::listen(BindScope scope, int port,
                                                      Listener::AcceptHandler onAccept) {
    lastScope = scope;
    if (nextBindError) return *std::exchange(nextBindError, std::nullopt);
    auto listener =
        std::make_unique<FakeListener>(port == 0 ? nextPort_++ : port, std::move(onAccept));
    lastListener = listener.get();
    return listener;
}

SocketFactory::ListenResult FakeSocketFactory::listenUnix(const std::string&,
                                                          Listener::AcceptHandler onAccept) {
    if (nextBindError) return *std::exchange(nextBindError, std::nullopt);
    auto listener = std::make_unique<FakeListener>(0, std::move(onAccept));
    lastListener = listener.get();
    return listener;
}

SocketFactory::DatagramResult FakeSocketFactory::bindDatagram(BindScope scope, int port) {
    lastScope = scope;
    if (nextBindError) return *std::exchange(nextBindError, std::nullopt);
    auto socket = std::make_unique<FakeDatagramSocket>(port == 0 ? nextPort_++ : port);
    lastDatagramSocket = socket.get();
    return socket;
}

}  // namespace veldrin::test
