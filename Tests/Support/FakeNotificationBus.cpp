#include "Support/FakeNotificationBus.h"

namespace veldrin::test {

std::optional<TransportError> FakeNotificationBus::post(const std::string& name,
                                                        const std::string& object) {
    if (!session_->available) {
        return TransportError{TransportError::Kind::notAvailable,
                              "The session bus isn't available."};
    }
    postFrom(*session_, BusNotification{name, object, pid_});
    return std::nullopt;
}

Connection FakeNotificationBus::observe(const std::string& name, Observer observer) {
    auto& signal = session_->observers[name];
    if (!signal) signal = std::make_unique<Signal<const BusNotification&>>();
    return signal->connect(std::move(observer));
}

void FakeNotificationBus::postFrom(Session& session, const BusNotification& notification) {
    session.posted.push_back(notification);
    auto found = session.observers.find(notification.name);
    if (found != session.observers.end()) found->second->notify(notification);
}

}  // namespace veldrin::test
