#pragma once

#include <map>
#include <memory>
#include <string>

#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/TransportError.h"

namespace veldrin {

// One advertised DNS-SD service, resolved: its instance name, type ("_hue._tcp") and domain,
// and where it answers, with its TXT record as key/value texts.
struct ServiceInstance {
    std::string name;
    std::string type;
    std::string domain;
    std::string host;
    std::string address;
    int port = 0;
    std::map<std::string, std::string> txt;

    bool operator==(const ServiceInstance&) const = default;
};

// One running browse; destroying it stops browsing and nothing fires afterwards.
class ServiceBrowse {
  public:
    virtual ~ServiceBrowse() = default;

    // A service appeared (and was resolved).
    Signal<const ServiceInstance&> found;
    // A service found earlier went away, as it was last found.
    Signal<const ServiceInstance&> lost;
    // Browsing stopped: the browsing service isn't available or failed.
    Signal<const TransportError&> failed;
};

// Browses the local network for DNS-SD services.
class ServiceBrowser {
  public:
    virtual ~ServiceBrowser() = default;

    virtual std::unique_ptr<ServiceBrowse> browse(const std::string& type) = 0;
};

}  // namespace veldrin
