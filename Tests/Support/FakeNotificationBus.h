#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/NotificationBus.h"

namespace veldrin::test {

// A session bus shared by the processes of one test: several `FakeNotificationBus` objects
// made on one `Session` see each other's posts, like apps on one desktop.
class FakeNotificationBus : public NotificationBus {
  public:
    struct Session {
        std::map<std::string, std::unique_ptr<Signal<const BusNotification&>>> observers;
        std::vector<BusNotification> posted;
        bool available = true;
    };

    FakeNotificationBus(std::shared_ptr<Session> session, std::int64_t pid)
        : session_(std::move(session)), pid_(pid) {}

    std::optional<TransportError> post(const std::string& name, const std::string& object) override;
    Connection observe(const std::string& name, Observer observer) override;

    // A post from a process the test plays.
    static void postFrom(Session& session, const BusNotification& notification);

  private:
    std::shared_ptr<Session> session_;
    std::int64_t pid_;
};

}  // namespace veldrin::test
