#include "Platform/QtDatagramSocket.h"

#include <QNetworkDatagram>

namespace veldrin {

SocketFactory::DatagramResult QtDatagramSocket::bind(BindScope scope, int port) {
    if (port < 0 || port > 65535) {
        return TransportError{TransportError::Kind::invalidAddress,
                              std::to_string(port) + " isn't a valid port."};
    }
    std::unique_ptr<QtDatagramSocket> socket(new QtDatagramSocket());
    const QHostAddress address =
        scope == BindScope::loopback ? QHostAddress::LocalHost : QHostAddress::AnyIPv4;
    if (!socket->socket_.bind(address, static_cast<quint16>(port))) {
        return TransportError{TransportError::Kind::refused,
                              "UDP port " + std::to_string(port) + " can't be used (" +
                                  socket->socket_.errorString().toStdString() + ")."};
    }
    QtDatagramSocket* raw = socket.get();
    QObject::connect(&raw->socket_, &QUdpSocket::readyRead, &raw->socket_,
                     [raw] { raw->readPending(); });
    return std::unique_ptr<DatagramSocket>(std::move(socket));
}

void QtDatagramSocket::send(std::string_view bytes, const std::string& host, int port) {
    QHostAddress target;
    if (host == "localhost") {
        target = QHostAddress::LocalHost;
    } else if (!target.setAddress(QString::fromStdString(host)) || port < 1 || port > 65535) {
        failed(TransportError{TransportError::Kind::invalidAddress,
                              "“" + host + ":" + std::to_string(port) + "” is no valid address."});
        return;
    }
    const auto written = socket_.writeDatagram(bytes.data(), static_cast<qint64>(bytes.size()),
                                               target, static_cast<quint16>(port));
    if (written < 0) {
        failed(TransportError{
            TransportError::Kind::failed,
            "A datagram couldn't be sent (" + socket_.errorString().toStdString() + ")."});
    }
}

void QtDatagramSocket::readPending() {
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_.receiveDatagram();
        if (!datagram.isValid()) break;
        const QByteArray data = datagram.data();
        QHostAddress sender = datagram.senderAddress();
        bool isV4 = false;
        const quint32 v4 = sender.toIPv4Address(&isV4);
        if (isV4) sender = QHostAddress(v4);
        received(std::string_view(data.constData(), static_cast<std::size_t>(data.size())),
                 DatagramSender{sender.toString().toStdString(), datagram.senderPort()});
    }
}

}  // namespace veldrin
