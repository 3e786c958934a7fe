#include "Platform/MicroHttpdListener.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QMetaObject>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <variant>

namespace veldrin {

// One request on its way: filled on the library's thread, answered on the main thread.
struct MicroHttpdListener::Exchange {
    MHD_Connection* connection = nullptr;
    WebRequest request;
    bool suspended = false;
    std::optional<WebResponse> answer;
    std::shared_ptr<Stream> stream;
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

// What the library's thread and the main thread share, under one lock.
struct MicroHttpdListener::Shared {
    std::mutex mutex;
    QObject* receiver = nullptr;
    Handler handler;  // main thread only
    std::set<std::shared_ptr<Exchange>> waiting;
    std::vector<std::weak_ptr<Stream>> streams;
};

namespace {

using Exchange = MicroHttpdListener::Exchange;
using Stream = MicroHttpdListener::Stream;
using Shared = MicroHttpdListener::Shared;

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

// The peer's numeric address; an IPv4 peer on an IPv6 socket as plain IPv4.
std::string peerAddress(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr) return {};
    char text[INET6_ADDRSTRLEN] = {};
    if (info->client_addr->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(info->client_addr);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    } else if (info->client_addr->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(info->client_addr);
        if (IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr)) {
            inet_ntop(AF_INET, &v6->sin6_addr.s6_addr[12], text, sizeof text);
        } else {
            inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        }
    }
    return text;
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
    const MHD_Result queued =
        MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
    MHD_destroy_response(response);
    return queued;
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
    WebResponse answer = shared->handler(exchange->request);
    std::shared_ptr<Stream> stream;
    if (answer.isStream() && answer.status == 200) {
        stream = std::make_shared<Stream>();
        stream->connection = exchange->connection;
        stream->shared = shared;
    }
    {
        const std::lock_guard lock(shared->mutex);
        if (!shared->waiting.erase(exchange)) return;  // stopped meanwhile: already answered
        exchange->stream = stream;
        exchange->answer = answer;
        if (stream) {
            std::erase_if(shared->streams, [](const auto& weak) { return weak.expired(); });
            shared->streams.push_back(stream);
        }
        exchange->suspended = false;
        MHD_resume_connection(exchange->connection);
    }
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
        MHD_get_connection_values(connection, MHD_HEADER_KIND, &addHeader,
                                  &exchange.request.headers);
        MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &addArgument,
                                  &exchange.request.query);
        const std::lock_guard lock((*shared)->mutex);
        (*shared)->waiting.insert(held->exchange);
        exchange.suspended = true;
        MHD_suspend_connection(connection);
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
    return queueAnswer(connection, exchange);
}

void onCompleted(void* cls, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
    auto* held = static_cast<ConnectionContext*>(*context);
    *context = nullptr;
    if (!held) return;
    auto* shared = static_cast<std::shared_ptr<Shared>*>(cls);
    std::shared_ptr<Stream> stream;
    {
        const std::lock_guard lock((*shared)->mutex);
        stream = held->exchange->stream;
        (*shared)->waiting.erase(held->exchange);
    }
    delete held;
    if (!stream) return;
    bool tell = false;
    {
        const std::lock_guard lock(stream->mutex);
        stream->connectionDone = true;
        stream->ended = true;
        tell = !stream->closedHere;
    }
    if (tell) {
        QMetaObject::invokeMethod((*shared)->receiver,
                                  [stream] {
                                      if (stream->closedHandler) stream->closedHandler();
                                  },
                                  Qt::QueuedConnection);
    }
}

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
    if (result == 0) result = ::listen(socket, 16);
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

MicroHttpdListener::MicroHttpdListener() : shared_(std::make_shared<Shared>()) {
    shared_->receiver = this;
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
    }
    const int bound = socketPort(sockets[0]);
    for (std::size_t i = 0; i < sockets.size(); ++i) {
        if (auto failure = startDaemon(sockets[i], kConnectionLimit)) {
            for (std::size_t j = i + 1; j < sockets.size(); ++j) ::close(sockets[j]);
            stop();
            return failure;
        }
    }
    boundPort_ = bound;
    return std::nullopt;
}

std::optional<std::string> MicroHttpdListener::startDaemon(int socket, unsigned limit) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_AUTO | MHD_ALLOW_SUSPEND_RESUME;
    if (address.ss_family == AF_INET6) flags |= MHD_USE_IPv6;
    // The library keeps this pointer for its callbacks until the daemon stops.
    auto* cls = &shared_;
    MHD_Daemon* daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &onRequest, cls, MHD_OPTION_LISTEN_SOCKET, socket,
        MHD_OPTION_CONNECTION_LIMIT, limit, MHD_OPTION_PER_IP_CONNECTION_LIMIT, kPerAddressLimit,
        MHD_OPTION_CONNECTION_TIMEOUT, kTimeoutSeconds, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
        kConnectionMemory, MHD_OPTION_NOTIFY_COMPLETED, &onCompleted, cls, MHD_OPTION_END);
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
    for (MHD_Daemon* daemon : daemons_) MHD_stop_daemon(daemon);
    daemons_.clear();
}

}  // namespace veldrin
