#pragma once

#include <sys/types.h>
#include <QObject>
#include <QSocketNotifier>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "VeldrinCore/Platform/Listener.h"
#include "VeldrinCore/Platform/SocketFactory.h"

namespace veldrin {

// A listening TCP or Unix socket watched by the Qt event loop. Accepted connections become
// `PosixStreamSocket`s. The Unix form makes its folder private (0700) on every start, creates
// the socket with mode 0600, replaces a stale socket file but never a live one of another
// running instance, and closes connections from other users before anyone sees them.
class PosixListener : public Listener {
  public:
    static SocketFactory::ListenResult listenTcp(BindScope scope, int port, AcceptHandler onAccept);
    static SocketFactory::ListenResult listenUnix(const std::string& path, AcceptHandler onAccept);

    ~PosixListener() override;

    int port() const override { return port_; }

  private:
    PosixListener(int descriptor, int port, std::string unixPath, AcceptHandler onAccept);
    void onReadable();

    QObject context_;
    int fd_;
    int port_;
    std::string unixPath_;
    AcceptHandler onAccept_;
    std::unique_ptr<QSocketNotifier> notifier_;
    // The device and inode of the Unix socket file this listener made.
    std::optional<std::pair<dev_t, ino_t>> socketFile_;
};

}  // namespace veldrin
