#pragma once

#include "VeldrinCore/Platform/SocketFactory.h"

namespace veldrin {

// Sockets on the Qt event loop: stream sockets and listeners on POSIX descriptors, datagrams
// on QUdpSocket.
class LinuxSocketFactory : public SocketFactory {
  public:
    std::unique_ptr<StreamSocket> connect(const std::string& host, int port,
                                          double timeoutSeconds) override;
    std::unique_ptr<StreamSocket> connectUnix(const std::string& path,
                                              double timeoutSeconds) override;
    ListenResult listen(BindScope scope, int port, Listener::AcceptHandler onAccept) override;
    ListenResult listenUnix(const std::string& path, Listener::AcceptHandler onAccept) override;
    DatagramResult bindDatagram(BindScope scope, int port) override;
};

}  // namespace veldrin
