#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

namespace veldrin::test {

// Runs the Qt event loop until `done` holds or `milliseconds` pass; returns whether it held.
// The default is generous: a passing wait returns at once, and a loaded machine is slow.
template <typename Done>
bool spinUntil(Done done, int milliseconds = 20000) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (done()) return true;  // asked once per turn: `done` may have side effects
        if (timer.elapsed() >= milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

}  // namespace veldrin::test
