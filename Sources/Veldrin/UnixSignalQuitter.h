#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace veldrin {

// Ends the application's event loop cleanly on SIGINT or SIGTERM, with status 0. The signal
// handler only writes a byte to a socket pair; the quit itself happens on the main loop.
class UnixSignalQuitter : public QObject {
    Q_OBJECT
  public:
    UnixSignalQuitter();
    ~UnixSignalQuitter() override;

  private:
    static void handleSignal(int signal);

    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace veldrin
