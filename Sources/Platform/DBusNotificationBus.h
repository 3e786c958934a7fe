#pragma once

#include <QDBusConnection>
#include <map>
#include <memory>
#include <string>

#include "VeldrinCore/Platform/NotificationBus.h"

namespace veldrin {

class DBusNotificationReceiver;

// Notifications as D-Bus signals on the session bus: one fixed object path, interface and
// member carry (name, object) texts. Each observed name gets its own match rule on the first
// argument, so the bus only sends what somebody here observes. The sender's pid comes from
// the bus daemon (GetConnectionUnixProcessID), never from the message.
class DBusNotificationBus : public NotificationBus {
  public:
    static constexpr const char* kPath = "/app/veldrin/Notifications";
    static constexpr const char* kInterface = "app.veldrin.Notifications";
    static constexpr const char* kMember = "Posted";

    explicit DBusNotificationBus(QDBusConnection connection = QDBusConnection::sessionBus());
    ~DBusNotificationBus() override;

    std::optional<TransportError> post(const std::string& name, const std::string& object) override;
    Connection observe(const std::string& name, Observer observer) override;

  private:
    friend class DBusNotificationReceiver;
    void received(const std::string& sender, const std::string& name, const std::string& object);
    void deliver(const BusNotification& notification);

    QDBusConnection connection_;
    std::unique_ptr<DBusNotificationReceiver> receiver_;
    std::map<std::string, std::unique_ptr<Signal<const BusNotification&>>> observers_;
    std::map<std::string, std::int64_t> pids_;  // unique bus names are never reused
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace veldrin
