#include "Platform/QtHttpClient.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>
#include <memory>

#include "VeldrinCore/Foundation/LineSplitter.h"

namespace veldrin {

namespace {

using Kind = TransportError::Kind;

PeerCertificate describe(const QSslCertificate& certificate) {
    PeerCertificate described;
    described.sha256Fingerprint =
        QCryptographicHash::hash(certificate.toDer(), QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    const QStringList names = certificate.subjectInfo(QSslCertificate::CommonName);
    if (!names.isEmpty() && !names.first().isEmpty())
        described.commonName = names.first().toStdString();
    return described;
}

TransportError errorOf(QNetworkReply::NetworkError code, const QString& text) {
    const std::string reason = text.toStdString();
    switch (code) {
        case QNetworkReply::ConnectionRefusedError:
            return {Kind::refused, "The server refused the connection (" + reason + ")."};
        case QNetworkReply::HostNotFoundError:
            return {Kind::hostNotFound, "The server wasn't found (" + reason + ")."};
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError:
            return {Kind::timedOut, "The server didn't answer in time."};
        case QNetworkReply::SslHandshakeFailedError:
            return {Kind::untrustedPeer, "The secure connection failed (" + reason + ")."};
        case QNetworkReply::RemoteHostClosedError:
            return {Kind::lost, "The server closed the connection (" + reason + ")."};
        default:
            return {Kind::failed, "The request failed (" + reason + ")."};
    }
}

// One request in flight: owns its manager and reply, and reports exactly once unless cancelled.
class Exchange : public Cancellable, public std::enable_shared_from_this<Exchange> {
  public:
    Exchange(HttpRequest request, std::function<void(const HttpResult&)> completion,
             std::optional<EventStreamHandlers> stream)
        : request_(std::move(request)),
          completion_(std::move(completion)),
          stream_(std::move(stream)) {
        if (stream_) lines_ = std::make_unique<LineSplitter>(stream_->maxLineBytes);
    }
    ~Exchange() override { abandon(); }

    void start();
    void cancel() override { abandon(); }
    bool isActive() const override { return !done_; }

  private:
    // Runs one of the reply's signals (or the manager's queued call): keeps the exchange alive
    // while a caller's callback, run from `slot`, drops its task, and counts the depth so that
    // an exchange abandoned meanwhile leaves its reply and manager to the event loop.
    void guarded(void (Exchange::*slot)()) {
        ++signalDepth_;
        {
            auto keep = shared_from_this();
            (this->*slot)();
        }  // the exchange may end here, still inside the signal
        --signalDepth_;
    }
    void rejectAddress();
    void onEncrypted();
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void fail(TransportError error);
    void finishWith(const std::optional<TransportError>& error);
    HttpResponse head() const;
    void abandon();

    HttpRequest request_;
    std::function<void(const HttpResult&)> completion_;
    std::optional<EventStreamHandlers> stream_;
    std::unique_ptr<LineSplitter> lines_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    QNetworkReply* reply_ = nullptr;
    std::optional<PeerCertificate> certificate_;
    std::optional<TransportError> failure_;  // set before aborting, so `finished` reports it
    QByteArray body_;
    bool headSent_ = false;
    bool done_ = false;
    static inline int signalDepth_ = 0;  // main thread only
};

void Exchange::start() {
    const QUrl url(QString::fromStdString(request_.url), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") ||
        url.host().isEmpty()) {
        manager_ = std::make_unique<QNetworkAccessManager>();
        std::weak_ptr<Exchange> weak = weak_from_this();
        QMetaObject::invokeMethod(
            manager_.get(),
            [weak] {
                if (auto self = weak.lock()) self->guarded(&Exchange::rejectAddress);
            },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(static_cast<int>(request_.timeoutSeconds * 1000));
    for (const auto& [name, value] : request_.headers) {
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    }
    if (request_.trust) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);  // the caller's rule decides instead
        request.setSslConfiguration(tls);
    }
    manager_ = std::make_unique<QNetworkAccessManager>();
    manager_->setCookieJar(nullptr);
    const QByteArray body = QByteArray::fromStdString(request_.body);
    reply_ = manager_->sendCustomRequest(request, QByteArray::fromStdString(request_.method), body);
    QObject::connect(reply_, &QNetworkReply::encrypted, reply_,
                     [this] { guarded(&Exchange::onEncrypted); });
    QObject::connect(reply_, &QNetworkReply::metaDataChanged, reply_,
                     [this] { guarded(&Exchange::onMetaData); });
    QObject::connect(reply_, &QNetworkReply::readyRead, reply_,
                     [this] { guarded(&Exchange::onReadyRead); });
    QObject::connect(reply_, &QNetworkReply::finished, reply_,
                     [this] { guarded(&Exchange::onFinished); });
}

void Exchange::rejectAddress() {
    fail({Kind::invalidAddress, "“" + request_.url + "” is no valid address."});
}

// Runs once the handshake is done and before the request is written: refusing here aborts
// the connection, so the server never sees the request or its body.
void Exchange::onEncrypted() {
    const QSslCertificate peer = reply_->sslConfiguration().peerCertificate();
    if (peer.isNull()) {
        fail({Kind::untrustedPeer, "The server presented no certificate."});
        return;
    }
    certificate_ = describe(peer);
    if (request_.trust && !request_.trust(*certificate_)) {
        fail({Kind::untrustedPeer, "The server's certificate isn't the one expected."});
    }
}

void Exchange::onMetaData() {
    if (!stream_ || headSent_ || done_) return;
    if (!reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) return;
    headSent_ = true;
    if (stream_->onResponse) stream_->onResponse(head());
}

void Exchange::onReadyRead() {
    if (done_) return;
    const QByteArray bytes = reply_->readAll();
    if (stream_) {
        if (!headSent_) onMetaData();
        if (done_) return;
        lines_->feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                     [this](std::string_view line) {
                         if (!done_ && stream_->onLine) stream_->onLine(line);
                     });
        return;
    }
    if (static_cast<std::size_t>(body_.size() + bytes.size()) > HttpClient::kMaxBodyBytes) {
        fail({Kind::tooLarge, "The server's answer is larger than allowed."});
        return;
    }
    body_.append(bytes);
}

void Exchange::onFinished() {
    if (done_) return;
    if (failure_) {
        finishWith(failure_);
        return;
    }
    if (!stream_) onReadyRead();
    if (done_) return;
    const auto code = reply_->error();
    const bool hasStatus = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    // An HTTP error status is an answer, not a transport failure.
    if (code != QNetworkReply::NoError &&
        !(hasStatus && code >= QNetworkReply::ContentAccessDenied)) {
        finishWith(errorOf(code, reply_->errorString()));
        return;
    }
    finishWith(std::nullopt);
}

void Exchange::fail(TransportError error) {
    if (done_ || failure_) return;
    failure_ = std::move(error);
    if (reply_) {
        reply_->abort();  // emits finished, which reports the failure
    } else {
        finishWith(failure_);
    }
}

HttpResponse Exchange::head() const {
    HttpResponse response;
    response.status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    for (const auto& [name, value] : reply_->rawHeaderPairs()) {
        response.headers.emplace_back(name.toStdString(), value.toStdString());
    }
    response.certificate = certificate_;
    return response;
}

void Exchange::finishWith(const std::optional<TransportError>& error) {
    if (done_) return;
    done_ = true;
    if (stream_) {
        if (stream_->onEnd) stream_->onEnd(error);
    } else if (error) {
        completion_(*error);
    } else {
        HttpResponse response = head();
        response.body = body_.toStdString();
        completion_(response);
    }
}

// Inside one of the reply's signals neither the reply nor its manager may go yet, so the
// event loop deletes them later. Otherwise both go at once: with the manager goes its network
// thread, which must not outlive its client (left running, it raced the program's exit).
void Exchange::abandon() {
    done_ = true;
    if (reply_) {
        reply_->disconnect();
        reply_->abort();
    }
    if (signalDepth_ > 0) {
        if (reply_) reply_->deleteLater();
        if (manager_) manager_.release()->deleteLater();
    } else {
        delete reply_;
        manager_.reset();
    }
    reply_ = nullptr;
}

}  // namespace

Task QtHttpClient::send(HttpRequest request, std::function<void(const HttpResult&)> completion) {
    auto exchange =
        std::make_shared<Exchange>(std::move(request), std::move(completion), std::nullopt);
    exchange->start();
    return Task(exchange);
}

Task QtHttpClient::openEventStream(HttpRequest request, EventStreamHandlers handlers) {
    auto exchange = std::make_shared<Exchange>(std::move(request), nullptr, std::move(handlers));
    exchange->start();
    return Task(exchange);
}

}  // namespace veldrin
