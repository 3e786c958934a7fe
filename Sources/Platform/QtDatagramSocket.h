#pragma once

#include <QUdpSocket>
#include <memory>

#include "VeldrinCore/Platform/DatagramSocket.h"
#include "VeldrinCore/Platform/SocketFactory.h"

namespace veldrin {

// A UDP socket on Qt's event loop.
class QtDatagramSocket : public DatagramSocket {
  public:
    static SocketFactory::DatagramResult bind(BindScope scope, int port);

    int port() const override { return socket_.localPort(); }
    void send(std::string_view bytes, const std::string& host, int port) override;

  private:
    QtDatagramSocket() = default;
    void readPending();

    QUdpSocket socket_;
};

}  // namespace veldrin
