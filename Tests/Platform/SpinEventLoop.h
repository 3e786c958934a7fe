#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

namespace veldrin::test {

// Runs the Qt event loop until `done` holds or `milliseconds` pass; returns whether it held.
template <typename Done>
bool spinUntil(Done done, int milliseconds = 5000) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (done()) return true;  // asked once per turn: `done` may have side effects
        if (timer.elapsed() >= milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

}  // namespace veldrin::test
