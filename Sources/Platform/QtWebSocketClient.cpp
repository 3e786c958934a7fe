#include "Platform/QtWebSocketClient.h"

#include <QTimer>
#include <QUrl>
#include <QWebSocket>

namespace veldrin {

namespace {

class QtWebSocket : public WebSocket {
  public:
    explicit QtWebSocket(const std::string& url);
    ~QtWebSocket() override {
        socket_.disconnect();
        socket_.abort();
    }

    void sendText(std::string_view text) override {
        if (isOpen())
            socket_.sendTextMessage(
                QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    void close(int code, const std::string& reason) override {
        if (ended_) return;
        socket_.close(static_cast<QWebSocketProtocol::CloseCode>(code),
                      QString::fromStdString(reason));
    }
    bool isOpen() const override {
        return socket_.state() == QAbstractSocket::ConnectedState && !ended_;
    }

  private:
    void onDisconnected();
    void finish(const WebSocketClose& close);

    QWebSocket socket_;
    std::optional<TransportError> error_;
    bool wasOpen_ = false;
    bool ended_ = false;
};

QtWebSocket::QtWebSocket(const std::string& url) {
    QObject::connect(&socket_, &QWebSocket::connected, &socket_, [this] {
        wasOpen_ = true;
        opened();
    });
    QObject::connect(
        &socket_, &QWebSocket::textMessageReceived, &socket_, [this](const QString& text) {
            const QByteArray bytes = text.toUtf8();
            textReceived(
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        });
    QObject::connect(
        &socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), &socket_,
        [this](QAbstractSocket::SocketError code) {
            const std::string reason = socket_.errorString().toStdString();
            using Kind = TransportError::Kind;
            switch (code) {
                case QAbstractSocket::ConnectionRefusedError:
                    error_ = TransportError{Kind::refused,
                                            "Nothing accepts connections there (" + reason + ")."};
                    break;
                case QAbstractSocket::HostNotFoundError:
                    error_ = TransportError{Kind::hostNotFound,
                                            "The host wasn't found (" + reason + ")."};
                    break;
                case QAbstractSocket::SocketTimeoutError:
                    error_ = TransportError{Kind::timedOut, "The connection timed out."};
                    break;
                default:
                    error_ = TransportError{Kind::lost, "The connection failed (" + reason + ")."};
            }
        });
    // Qt may report the error just after the disconnection; decide once both are in.
    QObject::connect(&socket_, &QWebSocket::disconnected, &socket_,
                     [this] { QTimer::singleShot(0, &socket_, [this] { onDisconnected(); }); });

    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    if (!address.isValid() || (address.scheme() != "ws" && address.scheme() != "wss") ||
        address.host().isEmpty()) {
        QTimer::singleShot(0, &socket_, [this, url] {
            finish({WebSocketClose::kNoCloseFrame,
                    {},
                    TransportError{TransportError::Kind::invalidAddress,
                                   "“" + url + "” is no WebSocket address."}});
        });
        return;
    }
    socket_.open(address);
}

// Qt reports a close frame's code and reason; a connection that never opened or broke without
// a frame reports the abnormal-closure code (which never travels in a frame) or an error.
void QtWebSocket::onDisconnected() {
    const int code = socket_.closeCode();
    if (wasOpen_ && !error_ && code != QWebSocketProtocol::CloseCodeAbnormalDisconnection) {
        finish({code, socket_.closeReason().toStdString(), std::nullopt});
        return;
    }
    finish({WebSocketClose::kNoCloseFrame,
            {},
            error_.value_or(TransportError{TransportError::Kind::lost,
                                           "The connection was lost without a close frame."})});
}

void QtWebSocket::finish(const WebSocketClose& close) {
    if (ended_) return;
    ended_ = true;
    closed(close);
}

}  // namespace

std::unique_ptr<WebSocket> QtWebSocketClient::open(const std::string& url) {
    return std::make_unique<QtWebSocket>(url);
}

}  // namespace veldrin
