#include "Veldrin/UnixSignalQuitter.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <csignal>

namespace veldrin {

namespace {
int signalSockets[2] = {-1, -1};
}

UnixSignalQuitter::UnixSignalQuitter() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSockets) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(signalSockets[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [] {
        char byte = 0;
        [[maybe_unused]] auto ignored = ::read(signalSockets[1], &byte, 1);
        // Not `quit`: it gives up when a window refuses to close (the dashboard panel does).
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = &UnixSignalQuitter::handleSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

UnixSignalQuitter::~UnixSignalQuitter() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    notifier_.reset();
    for (int& fd : signalSockets) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void UnixSignalQuitter::handleSignal(int) {
    const char byte = 1;
    [[maybe_unused]] auto ignored = ::write(signalSockets[0], &byte, 1);
}

}  // namespace veldrin
