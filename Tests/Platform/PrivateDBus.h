#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

namespace veldrin::test {

// A dbus-daemon of the test's own, started in the constructor and stopped in the destructor
// (or by `stop()`), so no test touches the machine's buses and nothing is left running.
class PrivateDBus {
  public:
    PrivateDBus() {
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
        if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000)) {
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        }
    }
    ~PrivateDBus() { stop(); }

    bool isRunning() const { return !address_.isEmpty() && daemon_.state() == QProcess::Running; }

    // A new connection to the bus under `name` (each one is a separate bus client).
    QDBusConnection connect(const QString& name) const {
        return QDBusConnection::connectToBus(address_, name);
    }

    void stop() {
        if (daemon_.state() == QProcess::NotRunning) return;
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) {
            daemon_.kill();
            daemon_.waitForFinished(5000);
        }
    }

  private:
    QProcess daemon_;
    QString address_;
};

}  // namespace veldrin::test
