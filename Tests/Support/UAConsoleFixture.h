#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Support/FakeSocketFactory.h"
#include "Support/FakeUAMixerEngine.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/SequentialRandomSource.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Targets/UA/UALearnSession.h"
#include "VeldrinCore/Targets/UA/UAMixerCatalog.h"
#include "VeldrinCore/Targets/UA/UAMixerClient.h"

namespace veldrin::test {

// UAD Console as the inspector meets it: a UA Mixer Engine on fake sockets, the shared client,
// a channel catalog that starts from the list an earlier run cached, and the learn session
// with its private connections.
struct UAConsoleFixture {
    UAConsoleFixture(ManualScheduler& time, InMemoryStore& defaults,
                     const std::vector<UAChannel>& cached = {})
        : scheduler(time), catalog(client, cache(defaults, cached)), session(scheduler, [this] {
              return std::make_unique<UAMixerClient>(sockets, scheduler, random);
          }) {}

    // Stores `channels` as the catalog's cache, as an earlier run would have.
    static InMemoryStore& cache(InMemoryStore& defaults, const std::vector<UAChannel>& channels) {
        if (!channels.empty())
            defaults.setString(UAMixerCatalog::kCacheKey, toJson(channels).dump());
        return defaults;
    }

    // Lets the engine's replies and the client's answers arrive.
    void settle() {
        for (int i = 0; i < 10000 && scheduler.pendingCount() > 0; ++i) scheduler.runDue();
    }

    ManualScheduler& scheduler;
    FakeSocketFactory sockets{scheduler};
    SequentialRandomSource random;
    FakeUAMixerEngine engine{sockets, scheduler};
    UAMixerClient client{sockets, scheduler, random};
    UAMixerCatalog catalog;
    UALearnSession session;
};

// A channel for the catalog.
inline UAChannel uaChannel(std::string path, std::string name, UAChannel::Kind kind,
                           std::string device = "Apollo", bool isHidden = false) {
    UAChannel channel;
    channel.path = std::move(path);
    channel.name = std::move(name);
    channel.kind = kind;
    channel.deviceName = std::move(device);
    channel.isHidden = isHidden;
    return channel;
}

}  // namespace veldrin::test
