#pragma once

#include <memory>
#include <string>
#include <vector>

#include "VeldrinCore/Platform/ServiceBrowser.h"

namespace veldrin::test {

// A browse whose network is the test: services appear and go, or browsing fails.
class FakeServiceBrowse : public ServiceBrowse {
  public:
    explicit FakeServiceBrowse(std::string serviceType) : type(std::move(serviceType)) {}

    void announce(const ServiceInstance& instance) { found(instance); }
    void withdraw(const ServiceInstance& instance) { lost(instance); }
    void fail(TransportError::Kind kind, const std::string& message) {
        failed(TransportError{kind, message});
    }

    const std::string type;
};

class FakeServiceBrowser : public ServiceBrowser {
  public:
    std::unique_ptr<ServiceBrowse> browse(const std::string& type) override {
        auto browse = std::make_unique<FakeServiceBrowse>(type);
        last = browse.get();
        browsedTypes.push_back(type);
        return browse;
    }

    // The latest browse made (valid while the code under test keeps it).
    FakeServiceBrowse* last = nullptr;
    std::vector<std::string> browsedTypes;
};

}  // namespace veldrin::test
