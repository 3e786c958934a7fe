#include "VeldrinCore/Targets/UA/UAMixerCatalog.h"

#include <utility>

#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Targets/UA/UAChannelWalk.h"
#include "VeldrinCore/Targets/UA/UAMixerClient.h"

namespace veldrin {

namespace {

// The cached list, or empty when the key is absent or its data does not decode.
std::vector<UAChannel> cachedChannels(const KeyValueStore& defaults) {
    const auto document = defaults.documentValue(UAMixerCatalog::kCacheKey);
    if (!document) return {};
    const Json json = Json::parse(*document, nullptr, false);
    if (json.is_discarded()) return {};
    return tryFromJson<std::vector<UAChannel>>(json).value_or(std::vector<UAChannel>{});
}

}  // namespace

UAMixerCatalog::UAMixerCatalog(UAMixerClient& client, KeyValueStore& defaults)
    : client_(client), defaults_(defaults), channels_(cachedChannels(defaults)) {}

UAMixerCatalog::~UAMixerCatalog() = default;

const UAChannel* UAMixerCatalog::channel(const std::string& path) const {
    for (const auto& channel : *channels_) {
        if (channel.path == path) return &channel;
    }
    return nullptr;
}

std::optional<std::string> UAMixerCatalog::channelName(const std::string& path) const {
    if (const UAChannel* found = channel(path)) return found->name;
    return std::nullopt;
}

void UAMixerCatalog::loadIfNeeded() {
    if (!hasLoaded_) reload();
}

void UAMixerCatalog::reload() {
    if (*isLoading_) return;
    isLoading_ = true;
    walk_ = std::make_shared<UAChannelWalk>(client_);
    // Held here, so the walk lives while it runs even if its reply ends it synchronously.
    const auto walk = walk_;
    walk->start([this](std::optional<std::vector<UAChannel>> channels) {
        finishLoad(std::move(channels));
    });
}

void UAMixerCatalog::finishLoad(std::optional<std::vector<UAChannel>> channels) {
    walk_.reset();
    isLoading_ = false;
    if (!channels || channels->empty()) {
        loadError_ = std::string(kLoadError);
        return;
    }
    hasLoaded_ = true;
    storeCache(*channels);
    channels_ = std::move(*channels);
    loadError_ = std::nullopt;
}

void UAMixerCatalog::storeCache(const std::vector<UAChannel>& channels) {
    const std::string text = toJson(channels).dump();
    defaults_.setData(kCacheKey, Bytes(text.begin(), text.end()));
}

void UAMixerCatalog::watchConnection() {
    if (connectionObserver_.isConnected()) return;
    connectionObserver_ =
        client_.observeConnection([this](bool connected) { isConnected_ = connected; });
}

}  // namespace veldrin
