#include "Conduo/Discovery.h"

namespace conduo {

void Discovery::observe(const std::string& name, ObserverBag& bag, Handler handler) {
    bag.add(bag.bus().observe(
        name, [handler = std::move(handler)](const veldrin::BusNotification& notification) {
            // The bus carries text only; a notification posted without an object has none.
            Notice notice;
            if (!notification.object.empty()) notice.object = notification.object;
            notice.senderPid = notification.senderPid;
            handler(notice);
        }));
}

}  // namespace conduo
