#pragma once

#include <QObject>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "VeldrinCore/Platform/WebListener.h"

struct MHD_Daemon;

namespace veldrin {

// The web server's HTTP on GNU libmicrohttpd. Its thread parses requests within the library's
// limits (32 connections, a per-address limit, idle connections closed after 10 s, a small
// memory pool per connection); each request is handed to the main thread, where the handler
// answers, and the answer is handed back, the connection suspended meanwhile. Event streams
// are fed from the main thread the same way. Listens on 127.0.0.1 and ::1 (where present), or
// on every interface.
class MicroHttpdListener final : public QObject, public WebListener {
  public:
    static constexpr unsigned kConnectionLimit = 32;
    static constexpr unsigned kPerAddressLimit = 16;
    static constexpr unsigned kTimeoutSeconds = 10;
    static constexpr std::size_t kConnectionMemory = 32 * 1024;

    MicroHttpdListener();
    ~MicroHttpdListener() override;

    std::optional<std::string> listen(int port, bool allInterfaces, Handler handler) override;
    void stop() override;
    int boundPort() const override { return boundPort_; }

    // Shared with the library's thread; defined in the source file.
    struct Exchange;
    struct Stream;
    struct Shared;

  private:
    std::optional<std::string> startDaemon(int socket, unsigned limit);

    std::shared_ptr<Shared> shared_;
    std::vector<MHD_Daemon*> daemons_;
    int boundPort_ = 0;
};

}  // namespace veldrin
