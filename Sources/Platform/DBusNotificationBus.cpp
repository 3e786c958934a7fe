#include "Platform/DBusNotificationBus.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>

namespace veldrin {

// Receives the bus's signals for the adapter (D-Bus delivers to Qt slots only).
class DBusNotificationReceiver : public QObject {
    Q_OBJECT
  public:
    explicit DBusNotificationReceiver(DBusNotificationBus& bus) : bus_(bus) {}

  public slots:
    void posted(const QDBusMessage& message) {
        const QList<QVariant> arguments = message.arguments();
        if (arguments.size() != 2) return;
        bus_.received(message.service().toStdString(), arguments[0].toString().toStdString(),
                      arguments[1].toString().toStdString());
    }

  private:
    DBusNotificationBus& bus_;
};

DBusNotificationBus::DBusNotificationBus(QDBusConnection connection)
    : connection_(std::move(connection)),
      receiver_(std::make_unique<DBusNotificationReceiver>(*this)) {}

DBusNotificationBus::~DBusNotificationBus() {
    *alive_ = false;
    for (const auto& [name, signal] : observers_) {
        connection_.disconnect({}, kPath, kInterface, kMember, {QString::fromStdString(name)}, {},
                               receiver_.get(), SLOT(posted(QDBusMessage)));
    }
}

std::optional<TransportError> DBusNotificationBus::post(const std::string& name,
                                                        const std::string& object) {
    if (!connection_.isConnected()) {
        return TransportError{TransportError::Kind::notAvailable,
                              "The session bus isn't available."};
    }
    QDBusMessage message = QDBusMessage::createSignal(kPath, kInterface, kMember);
    message << QString::fromStdString(name) << QString::fromStdString(object);
    if (!connection_.send(message)) {
        return TransportError{TransportError::Kind::failed,
                              "The notification couldn't be posted (" +
                                  connection_.lastError().message().toStdString() + ")."};
    }
    return std::nullopt;
}

Connection DBusNotificationBus::observe(const std::string& name, Observer observer) {
    auto& signal = observers_[name];
    if (!signal) {
        signal = std::make_unique<Signal<const BusNotification&>>();
        // The match rule's arg0 makes the bus filter by name for us.
        connection_.connect({}, kPath, kInterface, kMember, {QString::fromStdString(name)}, {},
                            receiver_.get(), SLOT(posted(QDBusMessage)));
    }
    return signal->connect(std::move(observer));
}

void DBusNotificationBus::received(const std::string& sender, const std::string& name,
                                   const std::string& object) {
    if (observers_.find(name) == observers_.end()) return;
    auto known = pids_.find(sender);
    if (known != pids_.end()) {
        deliver({name, object, known->second});
        return;
    }
    QDBusMessage query =
        QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                       "org.freedesktop.DBus", "GetConnectionUnixProcessID");
    query << QString::fromStdString(sender);
    auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(query), receiver_.get());
    std::weak_ptr<bool> alive = alive_;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, receiver_.get(),
                     [this, alive, watcher, sender, name, object] {
                         watcher->deleteLater();
                         if (!alive.lock()) return;
                         QDBusPendingReply<uint> reply = *watcher;
                         std::optional<std::int64_t> pid;
                         if (reply.isValid()) {
                             pid = reply.value();
                             pids_[sender] = *pid;
                         }
                         deliver({name, object, pid});
                     });
}

void DBusNotificationBus::deliver(const BusNotification& notification) {
    auto found = observers_.find(notification.name);
    if (found != observers_.end()) found->second->notify(notification);
}

}  // namespace veldrin

#include "DBusNotificationBus.moc"
