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

// Makes `folder` (and missing parents) and leaves it readable only by its owner.
std::optional<TransportError> makePrivateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || ::chmod(folder.c_str(), 0700) != 0) {
        return TransportError{TransportError::Kind::permissionDenied,
                              "The folder " + folder.string() + " can't be made private."};
    }
    return std::nullopt;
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
    if (!unixPath_.empty()) ::unlink(unixPath_.c_str());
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
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path)) {
        return TransportError{TransportError::Kind::invalidAddress,
                              "“" + path + "” can't be used as a socket path."};
    }
    const std::filesystem::path socketPath(path);
    if (auto error = makePrivateFolder(socketPath.parent_path())) return *error;
    // A socket file left by an earlier run is replaced; any other file stays.
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0) {
        if (!S_ISSOCK(existing.st_mode)) {
            return TransportError{TransportError::Kind::refused,
                                  path + " exists and isn't a socket."};
        }
        ::unlink(path.c_str());
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return bindError(errno, path);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
        const int code = errno;
        ::close(fd);
        return bindError(code, path);
    }
    return std::unique_ptr<Listener>(new PosixListener(fd, 0, path, std::move(onAccept)));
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
