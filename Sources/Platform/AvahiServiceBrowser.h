#pragma once

#include <QDBusConnection>

#include "VeldrinCore/Platform/ServiceBrowser.h"

namespace veldrin {

// DNS-SD browsing through the Avahi daemon over D-Bus (the system bus by default). Each
// browse asks Avahi for a service browser, resolves every item it reports and frees the
// browser when dropped. Without an Avahi daemon on the bus, the browse fails with
// notAvailable.
class AvahiServiceBrowser : public ServiceBrowser {
  public:
    explicit AvahiServiceBrowser(QDBusConnection connection = QDBusConnection::systemBus())
        : connection_(std::move(connection)) {}

    std::unique_ptr<ServiceBrowse> browse(const std::string& type) override;

  private:
    QDBusConnection connection_;
};

}  // namespace veldrin
