#include "Platform/PosixListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "Platform/PosixStreamSocket.h"

namespace veldrin {

namespace {

TransportError bindError(int code, const std::string& where) {
    const std::string reason = std::strerror(code);
    if (code == EADDRINUSE) {
        return {TransportError::Kind::refused, where + " is already in use."};
    }
    if (code == EACCES || code == EPERM) {
        return {TransportError::Kind::permissionDenied, "Not allowed to listen on " + where + "."};
    }
    return {TransportError::Kind::failed, "Can't listen on " + where + " (" + reason + ")."};
}

// Makes `folder` (and missing parents) and leaves it private to its owner (0700) every time,
// also when it existed with wider permissions. A folder that is a symbolic link or belongs to
// another user is refused: a socket in it could be reached or replaced by someone else.
std::optional<TransportError> makePrivateFolder(const std::filesystem::path& folder) {
    const auto refused = [&] {
        return TransportError{TransportError::Kind::permissionDenied,
                              "The folder " + folder.string() + " can't be made private."};
    };
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    struct stat info {};
    if (error || ::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || ::chmod(folder.c_str(), 0700) != 0) {
        return refused();
    }
    return std::nullopt;
}

// Whether a process listens on the Unix socket at `address`: a connection that is taken, or
// only waits for a full backlog, means the socket is live; a refusal means it was left by a
// run that ended.
bool socketAnswers(const sockaddr_un& address) {
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    const bool answers =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 ||
        errno == EAGAIN || errno == EINPROGRESS;
    ::close(probe);
    return answers;
}

std::optional<sockaddr_un> unixAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path and its terminating NUL must fit the 108 bytes of `sun_path`.
    if (path.empty() || path.size() >= sizeof(address.sun_path)) return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

}  // namespace

PosixListener::PosixListener(int descriptor, int port, std::string unixPath, AcceptHandler onAccept)
    : fd_(descriptor), port_(port), unixPath_(std::move(unixPath)), onAccept_(std::move(onAccept)) {
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, &context_,
                     [this] { onReadable(); });
}

PosixListener::~PosixListener() {
    notifier_.reset();
    ::close(fd_);
    // Removes the socket file only while it is still this listener's own.
    struct stat current {};
    if (socketFile_ && ::lstat(unixPath_.c_str(), &current) == 0 &&
        std::make_pair(current.st_dev, current.st_ino) == *socketFile_) {
        ::unlink(unixPath_.c_str());
    }
}

SocketFactory::ListenResult PosixListener::listenTcp(BindScope scope, int port,
                                                     AcceptHandler onAccept) {
    const std::string where = "port " + std::to_string(port);
    if (port < 0 || port > 65535) {
        return TransportError{TransportError::Kind::invalidAddress, where + " isn't a valid port."};
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return bindError(errno, where);
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(scope == BindScope::loopback ? INADDR_LOOPBACK : INADDR_ANY);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
        const int code = errno;
        ::close(fd);
        return bindError(code, where);
    }
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return std::unique_ptr<Listener>(
        new PosixListener(fd, ntohs(address.sin_port), {}, std::move(onAccept)));
}

SocketFactory::ListenResult PosixListener::listenUnix(const std::string& path,
                                                      AcceptHandler onAccept) {
    const auto address = unixAddress(path);
    const std::filesystem::path socketPath(path);
    // The socket is bound under a short temporary name in the same folder first, so it must
    // fit there too.
    const std::string temporary =
        socketPath.parent_path().string() + "/." + std::to_string(::getpid());
    const auto temporaryAddress = unixAddress(temporary);
    if (!address || !temporaryAddress || !socketPath.has_parent_path()) {
        return TransportError{TransportError::Kind::invalidAddress,
                              "“" + path + "” can't be used as a socket path."};
    }
    if (auto error = makePrivateFolder(socketPath.parent_path())) return *error;
    // A socket file left by an earlier run is replaced; a live one (another running instance)
    // and any other file stay.
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0) {
        if (!S_ISSOCK(existing.st_mode)) {
            return TransportError{TransportError::Kind::refused,
                                  path + " exists and isn't a socket."};
        }
        if (socketAnswers(*address)) {
            return TransportError{TransportError::Kind::refused,
                                  path + " is in use by another running instance."};
        }
        ::unlink(path.c_str());
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return bindError(errno, path);
    // Bound under the temporary name, made 0600 and only then linked under its real name, so
    // the socket never has wider permissions there; linking fails rather than replacing a
    // socket that another instance bound meanwhile.
    ::unlink(temporary.c_str());
    int failure = 0;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*temporaryAddress),
               sizeof(*temporaryAddress)) != 0) {
        failure = errno;
    } else {
        if (::chmod(temporary.c_str(), 0600) != 0 || ::listen(fd, SOMAXCONN) != 0 ||
            ::link(temporary.c_str(), path.c_str()) != 0) {
            failure = errno;
        }
        ::unlink(temporary.c_str());
    }
    struct stat bound {};
    if (failure == 0 && ::lstat(path.c_str(), &bound) != 0) failure = errno;
    if (failure != 0) {
        ::close(fd);
        if (failure == EEXIST) failure = EADDRINUSE;
        return bindError(failure, path);
    }
    auto listener =
        std::unique_ptr<PosixListener>(new PosixListener(fd, 0, path, std::move(onAccept)));
    listener->socketFile_ = std::make_pair(bound.st_dev, bound.st_ino);
    return std::unique_ptr<Listener>(std::move(listener));
}

void PosixListener::onReadable() {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    const int client = ::accept4(fd_, reinterpret_cast<sockaddr*>(&address), &length,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (client < 0) return;
    StreamPeer peer;
    if (address.ss_family == AF_UNIX) {
        ucred credentials{};
        socklen_t size = sizeof(credentials);
        if (::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
            credentials.uid != ::getuid()) {
            ::close(client);  // only this user's own processes may talk to us
            return;
        }
        peer.uid = credentials.uid;
    } else {
        char text[INET6_ADDRSTRLEN] = {};
        if (address.ss_family == AF_INET6) {
            const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
            ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof(text));
            peer.port = ntohs(v6.sin6_port);
        } else {
            const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
            ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof(text));
            peer.port = ntohs(v4.sin_port);
        }
        peer.address = text;
    }
    onAccept_(PosixStreamSocket::adopt(client), peer);
}

}  // namespace veldrin
