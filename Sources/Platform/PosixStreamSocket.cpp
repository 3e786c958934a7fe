#include "Platform/PosixStreamSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QHostAddress>
#include <QHostInfo>
#include <cerrno>
#include <cstring>
#include <utility>

namespace veldrin {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

std::string withoutBrackets(const std::string& host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        return host.substr(1, host.size() - 2);
    }
    return host;
}

TransportError errorFor(int code, const std::string& where) {
    using Kind = TransportError::Kind;
    const std::string reason = std::strerror(code);
    switch (code) {
        case ECONNREFUSED:
            return {Kind::refused, "Nothing accepts connections at " + where + "."};
        case ETIMEDOUT:
            return {Kind::timedOut, "The connection to " + where + " timed out."};
        case EACCES:
        case EPERM:
            return {Kind::permissionDenied,
                    "Not allowed to connect to " + where + " (" + reason + ")."};
        case ENOENT:
            return {Kind::refused, "There is no socket at " + where + "."};
        case ECONNRESET:
        case EPIPE:
            return {Kind::lost, "The connection to " + where + " was reset."};
        default:
            return {Kind::failed, "The connection to " + where + " failed (" + reason + ")."};
    }
}

}  // namespace

PosixStreamSocket::PosixStreamSocket() {
    connectTimer_.setSingleShot(true);
    QObject::connect(&connectTimer_, &QTimer::timeout, &context_, [this] {
        finish(TransportError{TransportError::Kind::timedOut, "The connection timed out."});
    });
}

PosixStreamSocket::~PosixStreamSocket() {
    releaseDescriptor();
}

std::unique_ptr<PosixStreamSocket> PosixStreamSocket::connectTcp(const std::string& host, int port,
                                                                 double timeoutSeconds) {
    std::unique_ptr<PosixStreamSocket> socket(new PosixStreamSocket());
    socket->connectTimer_.start(static_cast<int>(timeoutSeconds * 1000));
    const std::string bare = withoutBrackets(host);
    if (bare.empty() || port < 1 || port > 65535) {
        socket->failLater({TransportError::Kind::invalidAddress,
                           "“" + host + ":" + std::to_string(port) + "” is no valid address."});
        return socket;
    }
    PosixStreamSocket* raw = socket.get();
    auto connectTo = [raw, port](const QHostAddress& address) {
        if (address.protocol() == QAbstractSocket::IPv6Protocol) {
            sockaddr_in6 target{};
            target.sin6_family = AF_INET6;
            target.sin6_port = htons(static_cast<std::uint16_t>(port));
            const Q_IPV6ADDR bytes = address.toIPv6Address();
            std::memcpy(&target.sin6_addr, bytes.c, sizeof(target.sin6_addr));
            target.sin6_scope_id = address.scopeId().toUInt();
            raw->startConnecting(AF_INET6, &target, sizeof(target));
        } else {
            sockaddr_in target{};
            target.sin_family = AF_INET;
            target.sin_port = htons(static_cast<std::uint16_t>(port));
            target.sin_addr.s_addr = htonl(address.toIPv4Address());
            raw->startConnecting(AF_INET, &target, sizeof(target));
        }
    };
    QHostAddress literal;
    if (literal.setAddress(QString::fromStdString(bare))) {
        connectTo(literal);
        return socket;
    }
    QHostInfo::lookupHost(
        QString::fromStdString(bare), &raw->context_,
        [raw, host, connectTo](const QHostInfo& info) {
            if (raw->state_ != State::connecting) return;
            if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
                raw->finish(TransportError{TransportError::Kind::hostNotFound,
                                           "The host “" + host + "” wasn't found."});
                return;
            }
            connectTo(info.addresses().first());
        });
    return socket;
}

std::unique_ptr<PosixStreamSocket> PosixStreamSocket::connectUnix(const std::string& path,
                                                                  double timeoutSeconds) {
    std::unique_ptr<PosixStreamSocket> socket(new PosixStreamSocket());
    socket->connectTimer_.start(static_cast<int>(timeoutSeconds * 1000));
    sockaddr_un target{};
    target.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(target.sun_path)) {
        socket->failLater({TransportError::Kind::invalidAddress,
                           "“" + path + "” can't be used as a socket path."});
        return socket;
    }
    std::memcpy(target.sun_path, path.c_str(), path.size() + 1);
    socket->startConnecting(AF_UNIX, &target, sizeof(target));
    return socket;
}

std::unique_ptr<PosixStreamSocket> PosixStreamSocket::adopt(int descriptor) {
    std::unique_ptr<PosixStreamSocket> socket(new PosixStreamSocket());
    socket->fd_ = descriptor;
    socket->state_ = State::open;
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
    socket->watch(false);
    return socket;
}

void PosixStreamSocket::startConnecting(int family, const void* address, unsigned length) {
    fd_ = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        failLater(errorFor(errno, "the socket"));
        return;
    }
    if (::connect(fd_, static_cast<const sockaddr*>(address), length) == 0 ||
        errno == EINPROGRESS || errno == EAGAIN) {
        // Completion (even an immediate one) is reported by the write notifier.
        watch(true);
        return;
    }
    failLater(errorFor(errno, "the address"));
}

void PosixStreamSocket::failLater(TransportError error) {
    QTimer::singleShot(0, &context_, [this, error] { finish(error); });
}

// Written bytes are announced on a later turn of the loop, never from inside `send`.
void PosixStreamSocket::reportWritten(std::size_t count) {
    const bool announcementPending = unreportedWritten_ > 0;
    unreportedWritten_ += count;
    if (announcementPending || count == 0) return;
    QTimer::singleShot(0, &context_, [this] {
        const std::size_t written = std::exchange(unreportedWritten_, 0);
        if (state_ != State::closed) bytesWritten(written);
    });
}

void PosixStreamSocket::watch(bool connecting) {
    readNotifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    writeNotifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Write);
    QObject::connect(readNotifier_.get(), &QSocketNotifier::activated, &context_,
                     [this] { onReadable(); });
    QObject::connect(writeNotifier_.get(), &QSocketNotifier::activated, &context_,
                     [this] { onWritable(); });
    readNotifier_->setEnabled(!connecting);
    writeNotifier_->setEnabled(connecting || !outgoing_.empty());
}

void PosixStreamSocket::onWritable() {
    if (state_ == State::connecting) {
        int error = 0;
        socklen_t length = sizeof(error);
        ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length);
        if (error != 0) {
            finish(errorFor(error, "the address"));
            return;
        }
        state_ = State::open;
        connectTimer_.stop();
        readNotifier_->setEnabled(true);
        connected();
        if (state_ != State::open) return;
    }
    flush();
}

void PosixStreamSocket::flush() {
    while (!outgoing_.empty()) {
        const ssize_t written = ::send(fd_, outgoing_.data(), outgoing_.size(), MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) break;
            finish(errorFor(errno, "the peer"));
            return;
        }
        outgoing_.erase(0, static_cast<std::size_t>(written));
        reportWritten(static_cast<std::size_t>(written));
    }
    if (outgoing_.empty() && writeShutdownRequested_ && !writeShut_) {
        ::shutdown(fd_, SHUT_WR);
        writeShut_ = true;
        if (inputEnded_) {
            finish(std::nullopt);
            return;
        }
    }
    if (writeNotifier_) writeNotifier_->setEnabled(!outgoing_.empty());
}

void PosixStreamSocket::onReadable() {
    char chunk[kReadChunk];
    const ssize_t count = ::recv(fd_, chunk, sizeof(chunk), 0);
    if (count > 0) {
        received(std::string_view(chunk, static_cast<std::size_t>(count)));
        return;
    }
    if (count < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
        finish(errorFor(errno, "the peer"));
        return;
    }
    inputEnded_ = true;
    readNotifier_->setEnabled(false);
    endOfInput();
    if (state_ == State::open && writeShut_) finish(std::nullopt);
}

void PosixStreamSocket::send(std::string_view bytes) {
    if (state_ == State::closed || writeShutdownRequested_) return;
    outgoing_.append(bytes);
    if (state_ == State::open) flush();
}

void PosixStreamSocket::shutdownWrite() {
    if (state_ == State::closed || writeShutdownRequested_) return;
    writeShutdownRequested_ = true;
    if (state_ == State::open) flush();
}

void PosixStreamSocket::close() {
    finish(std::nullopt);
}

void PosixStreamSocket::finish(const std::optional<TransportError>& error) {
    if (state_ == State::closed) return;
    state_ = State::closed;
    connectTimer_.stop();
    releaseDescriptor();
    closed(error);
}

void PosixStreamSocket::releaseDescriptor() {
    readNotifier_.reset();
    writeNotifier_.reset();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace veldrin
