#include "Platform/MicroHttpdListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QMetaObject>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <variant>

#include "VeldrinCore/Web/WebAccess.h"

namespace veldrin {

// One request on its way: filled on the library's thread, answered on the main thread.
struct MicroHttpdListener::Exchange {
    MHD_Connection* connection = nullptr;
    WebRequest request;
    bool suspended = false;
    std::optional<WebResponse> answer;
    std::shared_ptr<Stream> stream;
    bool closesConnection = false;  // refused for a limit: the connection ends after it
    int socket = -1;                // the library's, while the connection is suspended
};

// An event stream: the main thread appends, the library's thread takes what the peer can
// receive and suspends the connection while there is nothing to send.
struct MicroHttpdListener::Stream final : WebEventSink {
    std::mutex mutex;
    MHD_Connection* connection = nullptr;
    std::weak_ptr<Shared> shared;
    std::string buffer;
    std::size_t taken = 0;
    bool suspended = false;
    bool ended = false;                   // no more bytes: the reader ends the response
    bool connectionDone = false;          // the library has finished with the connection
    bool closedHere = false;              // ended by this side: no closed handler
    bool told = false;                    // the closed handler has been called
    std::function<void()> closedHandler;  // main thread only

    void send(std::string_view chunk) override {
        const std::lock_guard lock(mutex);
        if (ended || connectionDone) return;
        buffer.append(chunk);
        wake();
    }
    std::size_t queuedBytes() const override {
        auto& self = const_cast<Stream&>(*this);
        const std::lock_guard lock(self.mutex);
        return buffer.size() - taken;
    }
    void close() override {
        const std::lock_guard lock(mutex);
        closedHere = true;
        ended = true;
        if (!connectionDone) wake();
    }
    void setClosedHandler(std::function<void()> handler) override {
        closedHandler = std::move(handler);
    }
    // With the lock held: a suspended connection goes on, to send or to end.
    void wake() {
        if (!suspended) return;
        suspended = false;
        MHD_resume_connection(connection);
    }
};

using SteadyClock = std::chrono::steady_clock;

// The hard bounds in force: the limits, lowered to what the descriptors allow.
struct MicroHttpdListener::Bounds {
    std::size_t all = 0;
    std::size_t network = 0;
    // Beyond this many, one local address's connections are not taken.
    std::size_t perLocalAddress = 0;
};

// What the main thread keeps of an open stream: a copy of its socket, watched for the peer
// leaving (a stream's peer sends nothing, so anything readable is its end).
struct MicroHttpdListener::StreamWatch {
    std::shared_ptr<Stream> stream;
    int socket = -1;
    std::unique_ptr<QSocketNotifier> notifier;

    StreamWatch() = default;
    StreamWatch(const StreamWatch&) = delete;
    StreamWatch& operator=(const StreamWatch&) = delete;
    // The notifier may be the one reporting now: it goes later, with the event loop.
    ~StreamWatch() {
        if (notifier) {
            notifier->setEnabled(false);
            notifier.release()->deleteLater();
        }
        if (socket >= 0) ::close(socket);
    }
};

// One open connection, from the library's start notice to its close notice.
struct MicroHttpdListener::Peer {
    int socket = -1;  // the library's; valid while the peer is in `Shared::peers`
    std::string address;
    bool isLoopback = false;
    // While a request is awaited: when its sender is cut.
    std::optional<SteadyClock::time_point> deadline;
};

// What the library's thread and the main thread share, under one lock.
struct MicroHttpdListener::Shared {
    std::mutex mutex;
    QObject* receiver = nullptr;
    MicroHttpdLimits limits;
    Bounds bounds;
    Handler handler;  // main thread only
    std::set<std::shared_ptr<Exchange>> waiting;
    std::vector<std::weak_ptr<Stream>> streams;
    std::map<Stream*, std::unique_ptr<StreamWatch>> watches;  // main thread only
    std::set<Peer*> peers;
    std::map<std::string, unsigned> connectionsByAddress;
    // Other devices' connections.
    std::size_t networkConnections = 0;
    // This computer's connections, each address counted up to `perLocalAddress`.
    std::size_t localShare = 0;

    SteadyClock::time_point requestDeadline() const {
        return SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                        std::chrono::duration<double>(limits.requestSeconds));
    }
};

namespace {

using Exchange = MicroHttpdListener::Exchange;
using Stream = MicroHttpdListener::Stream;
using Shared = MicroHttpdListener::Shared;
using Peer = MicroHttpdListener::Peer;
using Bounds = MicroHttpdListener::Bounds;
using StreamWatch = MicroHttpdListener::StreamWatch;

// What the library keeps per connection: the request under way.
struct ConnectionContext {
    std::shared_ptr<Exchange> exchange;
};

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

MHD_Result addHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
    auto& headers = *static_cast<std::map<std::string, std::string>*>(cls);
    if (key) headers.emplace(lowerCase(key), value ? value : "");
    return MHD_YES;
}

MHD_Result addArgument(void* cls, MHD_ValueKind, const char* key, const char* value) {
    auto& query = *static_cast<std::map<std::string, std::string>*>(cls);
    if (key) query.emplace(key, value ? value : "");
    return MHD_YES;
}

// A peer's numeric address; an IPv4 peer on an IPv6 socket as plain IPv4.
std::string addressText(const sockaddr* address) {
    if (!address) return {};
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    } else if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        if (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr)) {
            inet_ntop(AF_INET, &v6->sin6_addr.s6_addr[12], text, sizeof text);
        } else {
            inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        }
    }
    return text;
}

std::string peerAddress(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    return info ? addressText(info->client_addr) : std::string();
}

Peer* connectionPeer(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<Peer*>(info->socket_context) : nullptr;
}

// The hard bounds for `limits` with the process's descriptor limit as it is now. Other devices
// leave this computer its room, and one local address leaves the others their share of it.
Bounds boundsFor(const MicroHttpdLimits& limits) {
    Bounds bounds;
    bounds.all = limits.allConnections;
    rlimit descriptors{};
    if (getrlimit(RLIMIT_NOFILE, &descriptors) == 0 && descriptors.rlim_cur != RLIM_INFINITY) {
        // Half the descriptors at most: a low limit still leaves the server some.
        const rlim_t reserved =
            std::min<rlim_t>(limits.reservedDescriptors, descriptors.rlim_cur / 2);
        const rlim_t free = descriptors.rlim_cur > reserved ? descriptors.rlim_cur - reserved : 0;
        bounds.all = std::min<std::size_t>(bounds.all, free);
    }
    const std::size_t localRoom = std::min<std::size_t>(bounds.all, limits.localConnections);
    bounds.network = std::min<std::size_t>(limits.hardConnections, bounds.all - localRoom);
    const std::size_t othersShare =
        limits.localConnections - std::min(limits.perLocalAddress, limits.localConnections);
    const std::size_t forLocal = bounds.all - bounds.network;
    bounds.perLocalAddress = forLocal > othersShare ? forLocal - othersShare : 1;
    return bounds;
}

// How many connections `address` holds now. With the lock held.
unsigned connectionsFrom(const Shared& shared, const std::string& address) {
    const auto found = shared.connectionsByAddress.find(address);
    return found == shared.connectionsByAddress.end() ? 0 : found->second;
}

// Before a connection is taken: past the hard bounds it is closed at once, unanswered.
MHD_Result acceptConnection(void* cls, const sockaddr* address, socklen_t) {
    Shared& shared = **static_cast<std::shared_ptr<Shared>*>(cls);
    const std::string text = addressText(address);
    const bool isLoopback = WebAccess::isLoopback(text);
    const std::lock_guard lock(shared.mutex);
    if (shared.peers.size() >= shared.bounds.all) return MHD_NO;
    if (!isLoopback && shared.networkConnections >= shared.bounds.network) return MHD_NO;
    const unsigned fromAddress = connectionsFrom(shared, text);
    const std::size_t bound =
        isLoopback ? shared.bounds.perLocalAddress : shared.limits.hardPerDevice;
    return fromAddress >= bound ? MHD_NO : MHD_YES;
}

// Counts a connection from `peer` in (`change` 1) or out (-1). With the lock held.
void countConnection(Shared& shared, const Peer& peer, int change) {
    unsigned& count = shared.connectionsByAddress[peer.address];
    const unsigned before = count;
    count = change > 0 ? count + 1 : count - 1;
    if (peer.isLoopback) {
        // The address's share of the local room: its connections up to its own limit.
        const unsigned limit = shared.limits.perLocalAddress;
        shared.localShare = shared.localShare + std::min(count, limit) - std::min(before, limit);
    } else {
        shared.networkConnections += change > 0 ? 1 : -1;
    }
    if (count == 0) shared.connectionsByAddress.erase(peer.address);
}

// Counts connections per address and starts the clock on their first request.
void connectionChanged(void* cls, MHD_Connection* connection, void** socketContext,
                       MHD_ConnectionNotificationCode code) {
    Shared& shared = **static_cast<std::shared_ptr<Shared>*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        auto* peer = new Peer;
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        peer->socket = info ? info->connect_fd : -1;
        peer->address = peerAddress(connection);
        peer->isLoopback = WebAccess::isLoopback(peer->address);
        *socketContext = peer;
        const std::lock_guard lock(shared.mutex);
        peer->deadline = shared.requestDeadline();
        shared.peers.insert(peer);
        countConnection(shared, *peer, 1);
        return;
    }
    auto* peer = static_cast<Peer*>(*socketContext);
    if (!peer) return;
    *socketContext = nullptr;
    {
        const std::lock_guard lock(shared.mutex);
        shared.peers.erase(peer);
        countConnection(shared, *peer, -1);
    }
    delete peer;
}

// Why a request on this connection is refused, when a limit says so. With the lock held.
std::optional<std::string> overLimit(const Shared& shared, const Peer* peer) {
    if (!peer) return std::nullopt;
    const unsigned fromAddress = connectionsFrom(shared, peer->address);
    if (peer->isLoopback) {
        if (fromAddress > shared.limits.perLocalAddress) {
            return "Too many connections from this address; close some of its pages.";
        }
        if (shared.localShare > shared.limits.localConnections) {
            return "Too many connections from this computer; try again in a moment.";
        }
        return std::nullopt;
    }
    if (shared.networkConnections > shared.limits.connections) {
        return "Too many connections are open; try again in a moment.";
    }
    if (fromAddress > shared.limits.perDevice) {
        return "Too many connections from this device; close some of its pages.";
    }
    return std::nullopt;
}

ssize_t readStream(void* cls, std::uint64_t, char* buffer, std::size_t max) {
    Stream& stream = **static_cast<std::shared_ptr<Stream>*>(cls);
    const std::lock_guard lock(stream.mutex);
    const std::size_t available = stream.buffer.size() - stream.taken;
    if (available > 0) {
        const std::size_t count = std::min(available, max);
        std::memcpy(buffer, stream.buffer.data() + stream.taken, count);
        stream.taken += count;
        if (stream.taken == stream.buffer.size()) {
            stream.buffer.clear();
            stream.taken = 0;
        }
        return static_cast<ssize_t>(count);
    }
    if (stream.ended) return MHD_CONTENT_READER_END_OF_STREAM;
    // Nothing to send: wait, without polling, until the main thread has more.
    stream.suspended = true;
    MHD_suspend_connection(stream.connection);
    return 0;
}

void freeStream(void* cls) {
    delete static_cast<std::shared_ptr<Stream>*>(cls);
}

MHD_Result queueAnswer(MHD_Connection* connection, Exchange& exchange) {
    const WebResponse& answer = *exchange.answer;
    MHD_Response* response = nullptr;
    if (exchange.stream) {
        response = MHD_create_response_from_callback(MHD_SIZE_UNKNOWN, 4096, &readStream,
                                                     new std::shared_ptr<Stream>(exchange.stream),
                                                     &freeStream);
    } else {
        response = MHD_create_response_from_buffer(
            answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
    }
    if (!response) return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.contentType.c_str());
    for (const auto& [name, value] : answer.headers) {
        MHD_add_response_header(response, name.c_str(), value.c_str());
    }
    if (exchange.closesConnection) {
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    }
    const MHD_Result queued =
        MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
    MHD_destroy_response(response);
    return queued;
}

// What a stream's socket shows of its peer: nothing, bytes (which a stream's peer doesn't
// send; whatever follows them can't be seen without reading them), or the peer's end (it
// closed or reset the connection).
enum class StreamPeer { quiet, sending, left };

StreamPeer streamPeer(int socket) {
    char byte = 0;
    const ssize_t count = ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (count > 0) return StreamPeer::sending;
    if (count == 0) return StreamPeer::left;
    const bool pending = errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    return pending ? StreamPeer::quiet : StreamPeer::left;
}

// Main thread: the stream's watch ends; its handler is told the peer has gone unless this
// side ended the stream or told it already. The stream is a copy: the watch held one.
void streamFinished(Shared& shared, std::shared_ptr<Stream> stream) {
    shared.watches.erase(stream.get());
    {
        const std::lock_guard lock(stream->mutex);
        if (stream->closedHere || stream->told) return;
        stream->told = true;
        // The library ends the response when the connection is still open.
        stream->ended = true;
        if (!stream->connectionDone) stream->wake();
    }
    if (stream->closedHandler) stream->closedHandler();
}

// Main thread: the streams whose peers have gone are finished now, not when the next write
// fails, so their places are free for the next request.
void finishLeftStreams(Shared& shared) {
    std::vector<std::shared_ptr<Stream>> left;
    for (const auto& [key, watch] : shared.watches) {
        if (streamPeer(watch->socket) == StreamPeer::left) left.push_back(watch->stream);
    }
    for (const auto& stream : left) streamFinished(shared, stream);
}

// Main thread: watches the stream's socket through a copy of it (the library may close its
// own meanwhile; the copy is closed when the watch ends).
void watchStream(const std::shared_ptr<Shared>& shared, const std::shared_ptr<Stream>& stream,
                 int socket) {
    auto watch = std::make_unique<StreamWatch>();
    watch->stream = stream;
    watch->socket = socket;
    watch->notifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    std::weak_ptr<Shared> weak = shared;
    Stream* key = stream.get();
    QObject::connect(watch->notifier.get(), &QSocketNotifier::activated, [weak, key] {
        const std::shared_ptr<Shared> owner = weak.lock();
        if (!owner) return;
        const auto found = owner->watches.find(key);
        if (found == owner->watches.end()) return;
        StreamWatch& watched = *found->second;
        switch (streamPeer(watched.socket)) {
            case StreamPeer::left:
                streamFinished(*owner, watched.stream);
                break;
            case StreamPeer::sending:
                // Watching on would report the same bytes forever: the end is found by a write.
                watched.notifier->setEnabled(false);
                break;
            case StreamPeer::quiet:
                break;
        }
    });
    shared->watches[key] = std::move(watch);
}

// On the main thread: the handler answers; a stream is made before the connection goes on.
void answerOnMainThread(const std::weak_ptr<Shared>& weakShared,
                        const std::shared_ptr<Exchange>& exchange) {
    const std::shared_ptr<Shared> shared = weakShared.lock();
    if (!shared) return;
    {
        const std::lock_guard lock(shared->mutex);
        if (!shared->waiting.contains(exchange) || !shared->handler) return;
    }
    finishLeftStreams(*shared);
    WebResponse answer = shared->handler(exchange->request);
    std::shared_ptr<Stream> stream;
    if (answer.isStream() && answer.status == 200) {
        stream = std::make_shared<Stream>();
        stream->connection = exchange->connection;
        stream->shared = shared;
    }
    int watchedSocket = -1;
    {
        const std::lock_guard lock(shared->mutex);
        if (!shared->waiting.erase(exchange)) return;  // stopped meanwhile: already answered
        exchange->stream = stream;
        exchange->answer = answer;
        if (stream) {
            std::erase_if(shared->streams, [](const auto& weak) { return weak.expired(); });
            shared->streams.push_back(stream);
            // Still suspended: the library's socket is open.
            if (exchange->socket >= 0) watchedSocket = fcntl(exchange->socket, F_DUPFD_CLOEXEC, 0);
        }
        // The connection waits suspended only once its request is in whole.
        if (exchange->suspended) {
            exchange->suspended = false;
            MHD_resume_connection(exchange->connection);
        }
    }
    if (watchedSocket >= 0) watchStream(shared, stream, watchedSocket);
    if (stream) answer.stream(stream);
}

MHD_Result onRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                     const char*, const char*, std::size_t* uploadSize, void** context) {
    auto* shared = static_cast<std::shared_ptr<Shared>*>(cls);
    auto* held = static_cast<ConnectionContext*>(*context);
    if (!held) {
        held = new ConnectionContext{std::make_shared<Exchange>()};
        *context = held;
        Exchange& exchange = *held->exchange;
        exchange.connection = connection;
        exchange.request.method = method ? method : "";
        exchange.request.path = url ? url : "";
        exchange.request.peerAddress = peerAddress(connection);
        if (const Peer* peer = connectionPeer(connection)) exchange.socket = peer->socket;
        MHD_get_connection_values(connection, MHD_HEADER_KIND, &addHeader,
                                  &exchange.request.headers);
        MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &addArgument,
                                  &exchange.request.query);
        const std::lock_guard lock((*shared)->mutex);
        // Over a limit: refused here, with the reason, without troubling the main thread.
        if (auto reason = overLimit(**shared, connectionPeer(connection))) {
            exchange.answer = WebResponse::text(503, *reason + "\n");
            exchange.answer->headers.emplace_back("Retry-After", "5");
            exchange.closesConnection = true;
            return MHD_YES;
        }
        // The main thread answers meanwhile; the connection reads on to the request's end, as
        // an answer queued before that would make the library close the connection after it.
        (*shared)->waiting.insert(held->exchange);
        std::weak_ptr<Shared> weak = *shared;
        std::shared_ptr<Exchange> waiting = held->exchange;
        QMetaObject::invokeMethod((*shared)->receiver,
                                  [weak, waiting] { answerOnMainThread(weak, waiting); },
                                  Qt::QueuedConnection);
        return MHD_YES;
    }
    // A body is never read: requests are answered from their address alone.
    if (*uploadSize != 0) {
        *uploadSize = 0;
        return MHD_YES;
    }
    const std::lock_guard lock((*shared)->mutex);
    Exchange& exchange = *held->exchange;
    if (!exchange.answer) {
        exchange.suspended = true;
        MHD_suspend_connection(connection);
        return MHD_YES;
    }
    // The request is in whole: its sender is no longer on the clock.
    if (Peer* peer = connectionPeer(connection)) peer->deadline.reset();
    return queueAnswer(connection, exchange);
}

void onCompleted(void* cls, MHD_Connection* connection, void** context,
                 MHD_RequestTerminationCode) {
    auto* held = static_cast<ConnectionContext*>(*context);
    *context = nullptr;
    auto* shared = static_cast<std::shared_ptr<Shared>*>(cls);
    // A kept-alive connection has the same time for its next request as a new one.
    if (Peer* peer = connectionPeer(connection)) {
        const std::lock_guard lock((*shared)->mutex);
        peer->deadline = (*shared)->requestDeadline();
    }
    if (!held) return;
    std::shared_ptr<Stream> stream;
    {
        const std::lock_guard lock((*shared)->mutex);
        stream = held->exchange->stream;
        (*shared)->waiting.erase(held->exchange);
    }
    delete held;
    if (!stream) return;
    {
        const std::lock_guard lock(stream->mutex);
        stream->connectionDone = true;
        stream->ended = true;
    }
    std::weak_ptr<Shared> weak = *shared;
    QMetaObject::invokeMethod((*shared)->receiver,
                              [weak, stream] {
                                  if (const auto owner = weak.lock()) {
                                      streamFinished(*owner, stream);
                                  }
                              },
                              Qt::QueuedConnection);
}

// Room for a burst of connections while the library's thread takes them.
constexpr int kListenBacklog = 128;

// A listening socket on `address`; the system's reason when it can't be made.
std::variant<int, std::string> listeningSocket(int family, const void* address, int port,
                                               bool v6Only) {
    const int socket = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return std::string(std::strerror(errno));
    const int on = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    int result = 0;
    if (family == AF_INET6) {
        const int only = v6Only ? 1 : 0;
        setsockopt(socket, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
        sockaddr_in6 bound{};
        bound.sin6_family = AF_INET6;
        bound.sin6_port = htons(static_cast<std::uint16_t>(port));
        std::memcpy(&bound.sin6_addr, address, sizeof bound.sin6_addr);
        result = ::bind(socket, reinterpret_cast<sockaddr*>(&bound), sizeof bound);
    } else {
        sockaddr_in bound{};
        bound.sin_family = AF_INET;
        bound.sin_port = htons(static_cast<std::uint16_t>(port));
        std::memcpy(&bound.sin_addr, address, sizeof bound.sin_addr);
        result = ::bind(socket, reinterpret_cast<sockaddr*>(&bound), sizeof bound);
    }
    if (result == 0) result = ::listen(socket, kListenBacklog);
    if (result != 0) {
        const std::string reason = std::strerror(errno);
        ::close(socket);
        return reason;
    }
    return socket;
}

int socketPort(int socket) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
    }
    return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
}

}  // namespace

MicroHttpdListener::MicroHttpdListener(MicroHttpdLimits limits)
    : shared_(std::make_shared<Shared>()) {
    shared_->receiver = this;
    shared_->limits = limits;
    // Deadlines are checked a few times within the allowed time, at most once a second.
    const double interval = std::min(1.0, limits.requestSeconds / 4);
    slowSenderCheck_.setInterval(std::max(1, static_cast<int>(interval * 1000)));
    QObject::connect(&slowSenderCheck_, &QTimer::timeout, this, [this] { cutSlowSenders(); });
}

MicroHttpdListener::~MicroHttpdListener() {
    stop();
}

std::optional<std::string> MicroHttpdListener::listen(int port, bool allInterfaces,
                                                      Handler handler) {
    stop();
    std::vector<int> sockets;
    if (allInterfaces) {
        // One dual-stack socket where IPv6 exists, else IPv4 alone.
        auto made = listeningSocket(AF_INET6, &in6addr_any, port, false);
        if (std::holds_alternative<std::string>(made)) {
            const in_addr any{htonl(INADDR_ANY)};
            made = listeningSocket(AF_INET, &any, port, false);
        }
        if (auto* reason = std::get_if<std::string>(&made)) return *reason;
        sockets.push_back(std::get<int>(made));
    } else {
        const in_addr loopback{htonl(INADDR_LOOPBACK)};
        auto v4 = listeningSocket(AF_INET, &loopback, port, false);
        if (auto* reason = std::get_if<std::string>(&v4)) return *reason;
        sockets.push_back(std::get<int>(v4));
        // ::1 where the system has it, on the same port when the system chose one.
        if (auto v6 = listeningSocket(AF_INET6, &in6addr_loopback, socketPort(sockets[0]), true);
            std::holds_alternative<int>(v6)) {
            sockets.push_back(std::get<int>(v6));
        }
    }
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->handler = std::move(handler);
        shared_->bounds = boundsFor(shared_->limits);
    }
    const int bound = socketPort(sockets[0]);
    for (std::size_t i = 0; i < sockets.size(); ++i) {
        if (auto failure = startDaemon(sockets[i])) {
            for (std::size_t j = i + 1; j < sockets.size(); ++j) ::close(sockets[j]);
            stop();
            return failure;
        }
    }
    boundPort_ = bound;
    slowSenderCheck_.start();
    return std::nullopt;
}

std::optional<std::string> MicroHttpdListener::startDaemon(int socket) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    // epoll: hundreds of connections, and descriptors past select()'s 1024.
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME;
    if (address.ss_family == AF_INET6) flags |= MHD_USE_IPv6;
    // The library keeps this pointer for its callbacks until the daemon stops.
    auto* cls = &shared_;
    const MicroHttpdLimits& limits = shared_->limits;
    // The library's own limits stay above this side's, which count both daemons together and
    // tell loopback from other devices; its per-address limit is off for that reason.
    const auto connectionLimit = static_cast<unsigned>(shared_->bounds.all + 1);
    MHD_Daemon* daemon = MHD_start_daemon(
        flags, 0, &acceptConnection, cls, &onRequest, cls, MHD_OPTION_LISTEN_SOCKET, socket,
        MHD_OPTION_CONNECTION_LIMIT, connectionLimit, MHD_OPTION_PER_IP_CONNECTION_LIMIT, 0u,
        MHD_OPTION_CONNECTION_TIMEOUT, limits.idleSeconds, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
        kConnectionMemory, MHD_OPTION_NOTIFY_COMPLETED, &onCompleted, cls,
        MHD_OPTION_NOTIFY_CONNECTION, &connectionChanged, cls, MHD_OPTION_END);
    if (!daemon) {
        ::close(socket);
        return std::string("The HTTP server could not start.");
    }
    daemons_.push_back(daemon);
    return std::nullopt;
}

// Every waiting request gets a refusal and every stream ends, so no connection is left
// suspended; then the daemons stop and close their connections.
void MicroHttpdListener::stop() {
    boundPort_ = 0;
    slowSenderCheck_.stop();
    if (daemons_.empty()) return;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->handler = nullptr;
        for (const auto& exchange : shared_->waiting) {
            exchange->answer = WebResponse::text(503, "The server is stopping.\n");
            if (exchange->suspended) {
                exchange->suspended = false;
                MHD_resume_connection(exchange->connection);
            }
        }
        shared_->waiting.clear();
        for (const auto& weak : shared_->streams) {
            if (const auto stream = weak.lock()) {
                const std::lock_guard streamLock(stream->mutex);
                stream->closedHere = true;
                stream->ended = true;
                if (!stream->connectionDone) stream->wake();
            }
        }
        shared_->streams.clear();
    }
    shared_->watches.clear();
    for (MHD_Daemon* daemon : daemons_) MHD_stop_daemon(daemon);
    daemons_.clear();
}

// A peer still sending its request past the deadline is cut: the socket is shut down (the
// library, which owns it, then closes the connection). The lock keeps the socket open meanwhile.
void MicroHttpdListener::cutSlowSenders() {
    const auto now = SteadyClock::now();
    const std::lock_guard lock(shared_->mutex);
    for (Peer* peer : shared_->peers) {
        if (!peer->deadline || *peer->deadline > now || peer->socket < 0) continue;
        peer->deadline.reset();
        ::shutdown(peer->socket, SHUT_RDWR);
    }
}

}  // namespace veldrin
