#include "Platform/LinuxSocketFactory.h"

#include "Platform/PosixListener.h"
#include "Platform/PosixStreamSocket.h"
#include "Platform/QtDatagramSocket.h"

namespace veldrin {

std::unique_ptr<StreamSocket> LinuxSocketFactory::connect(const std::string& host, int port,
                                                          double timeoutSeconds) {
    return PosixStreamSocket::connectTcp(host, port, timeoutSeconds);
}

std::unique_ptr<StreamSocket> LinuxSocketFactory::connectUnix(const std::string& path,
                                                              double timeoutSeconds) {
    return PosixStreamSocket::connectUnix(path, timeoutSeconds);
}

SocketFactory::ListenResult LinuxSocketFactory::listen(BindScope scope, int port,
                                                       Listener::AcceptHandler onAccept) {
    return PosixListener::listenTcp(scope, port, std::move(onAccept));
}

SocketFactory::ListenResult LinuxSocketFactory::listenUnix(const std::string& path,
                                                           Listener::AcceptHandler onAccept) {
    return PosixListener::listenUnix(path, std::move(onAccept));
}

SocketFactory::DatagramResult LinuxSocketFactory::bindDatagram(BindScope scope, int port) {
    return QtDatagramSocket::bind(scope, port);
}

}  // namespace veldrin
