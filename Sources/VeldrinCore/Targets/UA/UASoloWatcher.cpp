#include "VeldrinCore/Targets/UA/UASoloWatcher.h"

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Platform/RandomSource.h"
#include "VeldrinCore/Targets/UA/UAMixerClient.h"

namespace veldrin {

namespace {

// A "Solo" value's truth: a non-zero number or true; anything else counts as off.
bool isOn(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    return false;
}

}  // namespace

UASoloWatcher::UASoloWatcher(UAMixerClient& client, RandomSource& random)
    : client_(client), random_(random) {}

UASoloWatcher::~UASoloWatcher() {
    *alive_ = false;
    for (auto& [path, device] : devices_) disconnectAll(device.subscriptions);
    connectionObserver_.disconnect();
}

Connection UASoloWatcher::observe(const std::string& devicePath, Handler handler) {
    const Uuid id = random_.uuid();
    const bool isNew = !devices_.contains(devicePath);
    Device& device = devices_[devicePath];
    device.observers.emplace(id, handler);
    auto connection = connections_.make([this, devicePath, id] { removeObserver(devicePath, id); });
    if (isNew) {
        device.generation = ++nextGeneration_;
        startWatching(devicePath);
        updateConnectionObserver();
    } else {
        const auto soloed = device.soloed;
        handler(soloed);
    }
    return connection;
}

void UASoloWatcher::removeObserver(const std::string& devicePath, const Uuid& id) {
    const auto found = devices_.find(devicePath);
    if (found == devices_.end() || found->second.observers.erase(id) == 0) return;
    if (!found->second.observers.empty()) return;
    auto subscriptions = std::move(found->second.subscriptions);
    devices_.erase(found);
    disconnectAll(subscriptions);
    updateConnectionObserver();
}

void UASoloWatcher::startWatching(const std::string& devicePath) {
    Device& device = devices_.at(devicePath);
    if (device.isReading || !device.subscriptions.empty()) return;
    device.isReading = true;
    const std::uint64_t generation = device.generation;
    std::weak_ptr<bool> alive = alive_;
    client_.get(devicePath + "/inputs",
                [this, alive, devicePath, generation](const std::optional<Json>& answer) {
                    if (alive.expired()) return;
                    const auto found = devices_.find(devicePath);
                    if (found == devices_.end() || found->second.generation != generation) return;
                    Device& watched = found->second;
                    watched.isReading = false;
                    if (!answer || !answer->is_object()) return;
                    const auto children = answer->find("children");
                    if (children == answer->end() || !children->is_object()) return;
                    std::vector<std::string> channels;
                    for (const auto& [key, child] : children->items()) {
                        channels.push_back(devicePath + "/inputs/" + key);
                    }
                    for (const auto& channel : channels) {
                        const std::string soloPath = channel + "/Solo";
                        Connection subscription = client_.subscribe(
                            soloPath, [this, alive, devicePath, channel](const Json& value) {
                                if (!alive.expired()) soloChanged(devicePath, channel, isOn(value));
                            });
                        // A handler called at once may have ended the watch.
                        const auto current = devices_.find(devicePath);
                        if (current == devices_.end() || current->second.generation != generation) {
                            return;
                        }
                        current->second.subscriptions.push_back(std::move(subscription));
                    }
                });
}

void UASoloWatcher::soloChanged(const std::string& devicePath, const std::string& channelPath,
                                bool on) {
    const auto found = devices_.find(devicePath);
    if (found == devices_.end()) return;
    std::set<std::string> soloed = found->second.soloed;
    if (on) {
        soloed.insert(channelPath);
    } else {
        soloed.erase(channelPath);
    }
    if (soloed == found->second.soloed) return;
    found->second.soloed = soloed;
    const auto observers = found->second.observers;
    for (const auto& [id, observer] : observers) observer(soloed);
}

// Restarts the watches that could not start, once the engine is back.
void UASoloWatcher::connectionChanged(bool connected) {
    if (!connected) return;
    std::vector<std::string> idle;
    for (const auto& [path, device] : devices_) {
        if (!device.isReading && device.subscriptions.empty()) idle.push_back(path);
    }
    for (const auto& path : idle) {
        if (devices_.contains(path)) startWatching(path);
    }
}

void UASoloWatcher::updateConnectionObserver() {
    if (devices_.empty()) {
        connectionObserver_.disconnect();
    } else if (!connectionObserver_.isConnected()) {
        connectionObserver_ =
            client_.observeConnection([this](bool connected) { connectionChanged(connected); });
    }
}

}  // namespace veldrin
