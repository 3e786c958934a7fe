#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Targets/UA/UAChannel.h"

namespace veldrin {

class KeyValueStore;
class UAChannelWalk;
class UAMixerClient;

// Which channels UAD Console has, read by walking the UA Mixer Engine's tree through the
// shared client. The last good list is kept in the user defaults, so channel names and
// choosers work at the next launch before the engine answers. Also tells whether the engine
// is connected, once asked to watch.
class UAMixerCatalog {
  public:
    static constexpr const char* kCacheKey = "VeldrinCore.uaChannels.v2";
    static constexpr const char* kLoadError =
        "Couldn't reach UAD Console. Is it (or the UA Mixer Engine) running?";

    // Reads the cached list; neither connects nor loads.
    UAMixerCatalog(UAMixerClient& client, KeyValueStore& defaults);
    ~UAMixerCatalog();
    UAMixerCatalog(const UAMixerCatalog&) = delete;
    UAMixerCatalog& operator=(const UAMixerCatalog&) = delete;

    // The channels in walk order; a load in progress leaves the old list in place.
    const Published<std::vector<UAChannel>>& channels() const { return channels_; }
    const Published<bool>& isLoading() const { return isLoading_; }
    // The message of the last failed load; none after a successful one.
    const Published<std::optional<std::string>>& loadError() const { return loadError_; }
    // Whether the client's connection is up; kept current after `watchConnection()`.
    const Published<bool>& isConnected() const { return isConnected_; }
    // A load has succeeded in this run (the cache does not count).
    bool hasLoaded() const { return hasLoaded_; }

    // The channel whose path is exactly `path`, or none.
    const UAChannel* channel(const std::string& path) const;
    // The name shown for the channel at `path`, or none when the catalog doesn't know it.
    std::optional<std::string> channelName(const std::string& path) const;

    // Loads unless a load has succeeded in this run.
    void loadIfNeeded();
    // Starts a load unless one is running; the result arrives through the published fields.
    void reload();
    // Registers once as a connection observer of the client (which then keeps reconnecting
    // while the engine is away); later calls do nothing.
    void watchConnection();

  private:
    void finishLoad(std::optional<std::vector<UAChannel>> channels);
    void storeCache(const std::vector<UAChannel>& channels);

    UAMixerClient& client_;
    KeyValueStore& defaults_;
    Published<std::vector<UAChannel>> channels_;
    Published<bool> isLoading_;
    Published<std::optional<std::string>> loadError_;
    Published<bool> isConnected_;
    Connection connectionObserver_;
    bool hasLoaded_ = false;
    std::shared_ptr<UAChannelWalk> walk_;
};

}  // namespace veldrin
