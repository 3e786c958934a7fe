#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Foundation/Uuid.h"

namespace veldrin {

class RandomSource;
class UAMixerClient;

// Follows which inputs of each UA device are soloed, once per device however many targets
// ask: it reads the device's inputs, subscribes to each input's "Solo" and tells the device's
// observers the set of soloed channel paths whenever it changes. A watch that could not start
// (the engine was away) starts again when the client connects.
class UASoloWatcher {
  public:
    using Handler = std::function<void(const std::set<std::string>& soloed)>;

    UASoloWatcher(UAMixerClient& client, RandomSource& random);
    ~UASoloWatcher();
    UASoloWatcher(const UASoloWatcher&) = delete;
    UASoloWatcher& operator=(const UASoloWatcher&) = delete;

    // Observes the device at `devicePath` ("/devices/<n>"). The handler hears the complete set
    // each time it changes, and at once when the device was already watched. Destroying the
    // connection removes the observer; the device's watch ends with its last observer.
    [[nodiscard]] Connection observe(const std::string& devicePath, Handler handler);

  private:
    struct Device {
        std::map<Uuid, Handler> observers;
        std::set<std::string> soloed;
        std::vector<Connection> subscriptions;
        bool isReading = false;
        // Bumped when the device's watch ends, so a read answered later is ignored.
        std::uint64_t generation = 0;
    };

    void removeObserver(const std::string& devicePath, const Uuid& id);
    void startWatching(const std::string& devicePath);
    void soloChanged(const std::string& devicePath, const std::string& channelPath, bool isOn);
    void connectionChanged(bool connected);
    void updateConnectionObserver();

    UAMixerClient& client_;
    RandomSource& random_;
    std::map<std::string, Device> devices_;
    Connection connectionObserver_;
    std::uint64_t nextGeneration_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ConnectionMaker connections_;
};

}  // namespace veldrin
