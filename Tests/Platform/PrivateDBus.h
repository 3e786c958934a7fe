#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace veldrin::test {

// A dbus-daemon of the test's own, started in the constructor and stopped in the destructor
// (or by `stop()`), so no test touches the machine's buses and nothing is left running. The
// named connections it made are dropped with it, so a later test (or a repeated one) that uses
// the same names gets new connections to its own bus.
class PrivateDBus {
  public:
    PrivateDBus() {
        // The session bus's rules and limits without its service folders: a call to a name
        // nobody owns fails at once instead of starting one of the machine's services here.
        QFile config(folder_.filePath("bus.conf"));
        if (!config.open(QIODevice::WriteOnly)) return;
        config.write(
            R"(<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
  <limit name="max_incoming_bytes">1000000000</limit>
  <limit name="max_outgoing_bytes">1000000000</limit>
  <limit name="max_message_size">1000000000</limit>
  <limit name="max_match_rules_per_connection">50000</limit>
  <limit name="max_replies_per_connection">50000</limit>
</busconfig>
)");
        config.close();
        daemon_.start("dbus-daemon", {"--config-file=" + config.fileName(), "--nofork",
                                      "--nopidfile", "--print-address=1"});
        if (!daemon_.waitForStarted(kPatienceMilliseconds)) return;
        while (!daemon_.canReadLine() && daemon_.waitForReadyRead(kPatienceMilliseconds)) {
        }
        if (daemon_.canReadLine()) address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateDBus() {
        stop();
        for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
    }
    PrivateDBus(const PrivateDBus&) = delete;
    PrivateDBus& operator=(const PrivateDBus&) = delete;

    bool isRunning() const { return !address_.isEmpty() && daemon_.state() == QProcess::Running; }

    // A new connection to the bus under `name` (each one is a separate bus client).
    QDBusConnection connect(const QString& name) {
        if (!names_.contains(name)) names_.append(name);
        return QDBusConnection::connectToBus(address_, name);
    }

    // Returns once the bus daemon has handled everything `connection` sent before (such as
    // the match rules of the signals it connected, which Qt sends without waiting) and this
    // process has received everything the daemon queued for it before answering. The daemon
    // handles a client's messages in order, so a call to the daemon itself is that barrier.
    static bool roundTrip(const QDBusConnection& connection) {
        const QDBusMessage reply = connection.call(QDBusMessage::createMethodCall(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId"));
        return reply.type() == QDBusMessage::ReplyMessage;
    }

    void stop() {
        if (daemon_.state() == QProcess::NotRunning) return;
        daemon_.terminate();
        if (!daemon_.waitForFinished(kPatienceMilliseconds)) {
            daemon_.kill();
            daemon_.waitForFinished(kPatienceMilliseconds);
        }
    }

  private:
    // Each wait returns as soon as the daemon is done; the limit only ends a hung daemon.
    static constexpr int kPatienceMilliseconds = 20000;

    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

}  // namespace veldrin::test
