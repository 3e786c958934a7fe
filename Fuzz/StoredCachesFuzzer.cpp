// What the app keeps in the defaults besides its configuration and records: the apps it linked
// to, the UA mixer's channel list and a Hue bridge's resource list. The first input byte picks
// the store; the rest is its stored text. Reading never crashes, and what is read is written
// and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Conduo/DrainingConnections.h"
#include "FuzzCheck.h"
#include "Support/FakeLocalPeers.h"
#include "Support/FakeNotificationBus.h"
#include "Support/FakeSocketFactory.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/SequentialRandomSource.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Targets/AppLink/AppLink.h"
#include "VeldrinCore/Targets/Hue/HueResource.h"
#include "VeldrinCore/Targets/UA/UAChannel.h"
#include "VeldrinCore/Targets/UA/UAMixerCatalog.h"
#include "VeldrinCore/Targets/UA/UAMixerClient.h"

using namespace veldrin;

namespace {

void checkAppLink(std::string_view text) {
    test::ManualScheduler scheduler;
    test::FakeSocketFactory sockets{scheduler};
    conduo::DrainingConnections draining{scheduler};
    auto session = std::make_shared<test::FakeNotificationBus::Session>();
    test::FakeNotificationBus bus{session, 100};
    test::FakeLocalPeers peers;
    test::InMemoryStore store;
    store.setString(AppLink::kAppsKey, std::string(text));
    AppLink link{{{bus, sockets, scheduler, draining, peers}, store}, "veldrin.desktop", "1.0"};
    for (const auto& [id, app] : *link.apps()) {
        FUZZ_CHECK(!app.isConnected);
        FUZZ_CHECK(fromJson<AppLink::App>(toJson(app), id) == app);
    }
}

void checkChannelCache(std::string_view text) {
    test::ManualScheduler scheduler;
    test::FakeSocketFactory sockets{scheduler};
    test::SequentialRandomSource random;
    test::InMemoryStore store;
    store.setString(UAMixerCatalog::kCacheKey, std::string(text));
    UAMixerClient client{sockets, scheduler, random};
    UAMixerCatalog catalog{client, store};
    const auto& channels = *catalog.channels();
    FUZZ_CHECK(tryFromJson<std::vector<UAChannel>>(toJson(channels)) == channels);
}

void checkHueCache(std::string_view text) {
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) return;
    const auto resources = tryFromJson<std::vector<HueResource>>(json);
    if (!resources) return;
    FUZZ_CHECK(tryFromJson<std::vector<HueResource>>(toJson(*resources)) == resources);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkPickedByFirstByte(data, size, {checkAppLink, checkChannelCache, checkHueCache});
    return 0;
}
