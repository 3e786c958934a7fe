#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>
#include <string>
#include <variant>

#include "VeldrinCore/Platform/Listener.h"
#include "VeldrinCore/Platform/SocketFactory.h"

namespace veldrin {

// A listening TCP or Unix socket watched by the Qt event loop. Accepted connections become
// `PosixStreamSocket`s. The Unix form makes its folder private (0700) and closes connections
// from other users before anyone sees them.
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
};

}  // namespace veldrin
