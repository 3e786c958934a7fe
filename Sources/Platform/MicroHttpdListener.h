#pragma once

#include <QObject>
#include <QTimer>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "VeldrinCore/Platform/WebListener.h"

struct MHD_Daemon;

namespace veldrin {

// How many connections the listener takes and how long it waits for a request. Every request
// that arrives gets an answer: over a limit, a 503 that says why; only past the hard limits,
// which keep the process's file descriptors safe, is a connection closed unanswered. Other
// devices and this computer (loopback) have rooms of their own, so devices can't shut out the
// user's own pages, and one local address has a share of its room, so one local program
// can't either.
struct MicroHttpdLimits {
    // Connections of other devices, together: beyond `connections` their requests are answered
    // 503, beyond `hardConnections` their connections are not taken (fewer when the
    // descriptors leave too little beside this computer's room).
    unsigned connections = 400;
    unsigned hardConnections = 480;
    // Connections of one other device: beyond `perDevice` its requests are answered 503,
    // beyond `hardPerDevice` its connections are not taken.
    unsigned perDevice = 16;
    unsigned hardPerDevice = 64;
    // Connections of one address of this computer: beyond `perLocalAddress` its requests are
    // answered 503. A browser holds at most a few connections to one server.
    unsigned perLocalAddress = 64;
    // This computer's connections, together, each address counted up to `perLocalAddress`
    // (so one address never fills it): beyond `localConnections` requests are answered 503.
    unsigned localConnections = 256;
    // Every connection: beyond `allConnections` none is taken. Lowered when the process's
    // descriptor limit leaves less after `reservedDescriptors` (at most half of them) for the
    // rest of the app; the other bounds shrink with it, the room for this computer last.
    unsigned allConnections = 2048;
    unsigned reservedDescriptors = 256;
    // A request must arrive whole this long after its connection opened or the previous
    // answer ended; a slower sender (one byte now and then) is cut.
    double requestSeconds = 10;
    // A connection with no traffic at all this long is closed.
    unsigned idleSeconds = 10;
};

// The web server's HTTP on GNU libmicrohttpd, with epoll on its own thread. The thread parses
// requests within the limits above and a small memory pool per connection; each request is
// handed to the main thread, where the handler answers, and the answer is handed back, the
// connection suspended meanwhile. Event streams are fed from the main thread the same way;
// the main thread watches each stream's socket, so a peer that closes one is noticed at once.
// Connections are kept alive between answers. Listens on 127.0.0.1 and ::1 (where present),
// or on every interface.
class MicroHttpdListener final : public QObject, public WebListener {
  public:
    static constexpr std::size_t kConnectionMemory = 32 * 1024;

    explicit MicroHttpdListener(MicroHttpdLimits limits = MicroHttpdLimits());
    ~MicroHttpdListener() override;

    std::optional<std::string> listen(int port, bool allInterfaces, Handler handler) override;
    void stop() override;
    int boundPort() const override { return boundPort_; }

    // Shared with the library's thread; defined in the source file.
    struct Exchange;
    struct Stream;
    struct Peer;
    struct Shared;
    struct Bounds;
    struct StreamWatch;

  private:
    std::optional<std::string> startDaemon(int socket);
    void cutSlowSenders();

    std::shared_ptr<Shared> shared_;
    std::vector<MHD_Daemon*> daemons_;
    QTimer slowSenderCheck_;
    int boundPort_ = 0;
};

}  // namespace veldrin
