#pragma once

#include <vector>

#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/NotificationBus.h"

namespace conduo {

// Owns a side's discovery registrations on one notification bus and removes them all when
// told to or when it goes away. Everything runs on the main loop, so it needs no lock.
class ObserverBag {
  public:
    explicit ObserverBag(veldrin::NotificationBus& bus) : bus_(bus) {}
    ~ObserverBag() { removeAll(); }
    ObserverBag(const ObserverBag&) = delete;
    ObserverBag& operator=(const ObserverBag&) = delete;

    // Where the registrations live, and where the side posts.
    veldrin::NotificationBus& bus() const { return bus_; }

    void add(veldrin::Connection registration) {
        registrations_.push_back(std::move(registration));
    }

    // Removes every registration, in the order they were made; registrations made afterwards
    // stay until the next removal.
    void removeAll() {
        auto taken = std::exchange(registrations_, {});
        for (auto& registration : taken) registration.disconnect();
    }

    bool isEmpty() const { return registrations_.empty(); }

  private:
    veldrin::NotificationBus& bus_;
    std::vector<veldrin::Connection> registrations_;
};

}  // namespace conduo
