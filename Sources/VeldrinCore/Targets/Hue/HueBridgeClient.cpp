#include "VeldrinCore/Targets/Hue/HueBridgeClient.h"

#include <algorithm>

#include "VeldrinCore/Foundation/Overloaded.h"
#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Targets/Hue/HueAPI.h"
#include "VeldrinCore/Targets/Hue/HueLog.h"

namespace veldrin {
namespace {

// Pauses before reloading after the first, second and every later failure.
constexpr double kRetryDelays[] = {10.0, 30.0, 90.0};

std::string lowerCasedBridgeID(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The cache keeps one list per bridge, by its id: a host may later answer for another
// bridge. Settings without an id fall back to the host.
std::string cacheEntryName(const NetworkSettings& settings) {
    return settings.hueBridgeID.empty() ? settings.hueBridgeHost
                                        : lowerCasedBridgeID(settings.hueBridgeID);
}

bool listsLight(const HueResource& group, const std::string& hueID) {
    return group.lightIDs && std::find(group.lightIDs->begin(), group.lightIDs->end(), hueID) !=
                                 group.lightIDs->end();
}

}  // namespace

bool isHuePaired(const NetworkSettings& settings) {
    return !settings.hueBridgeHost.empty() && !settings.hueAppKey.empty();
}

HueBridgeClient::HueBridgeClient(Dependencies dependencies)
    : dependencies_(std::move(dependencies)),
      deviceName_(HuePairing::deviceName(dependencies_.computerName)) {}

HueBridgeClient::~HueBridgeClient() = default;

// Discovery.

void HueBridgeClient::discover() {
    if (*isDiscovering) return;
    isDiscovering = true;
    discovery_ = std::make_unique<HueDiscovery>(
        HueDiscovery::Dependencies{dependencies_.http, dependencies_.browser,
                                   dependencies_.scheduler, dependencies_.cloudDiscoveryURL},
        [this](std::vector<HueBridgeInfo> found) {
            bridges = std::move(found);
            isDiscovering = false;
            hasDiscovered = true;
        });
}

// Pairing.

void HueBridgeClient::pair(const HueBridgeInfo& bridge) {
    stopPairing();
    startPairingLoop(bridge);
}

void HueBridgeClient::pair(const std::string& host) {
    const std::string trimmed = text::trimmingWhitespace(host);
    if (trimmed.empty()) return;
    stopPairing();
    const auto generation = pairingGeneration_;
    addressCheck_ =
        HueAPI::bridgeInfo(dependencies_.http, trimmed,
                           [this, generation, trimmed](const std::optional<HueBridgeInfo>& bridge) {
                               if (generation != pairingGeneration_) return;
                               if (!bridge) {
                                   pairing = PairingFailed{"No Hue bridge answered at " + trimmed};
                                   return;
                               }
                               startPairingLoop(*bridge);
                           });
}

void HueBridgeClient::cancelPairing() {
    stopPairing();
    pairing = PairingIdle{};
}

void HueBridgeClient::stopPairing() {
    ++pairingGeneration_;
    addressCheck_.cancel();
    pairingRequest_.cancel();
    pairingWait_.cancel();
    pairingBridge_.reset();
}

void HueBridgeClient::startPairingLoop(const HueBridgeInfo& bridge) {
    pairingBridge_ = bridge;
    secondsLeft_ = kPairingAttempts;
    askForKey();
}

void HueBridgeClient::askForKey() {
    const HueBridgeInfo bridge = *pairingBridge_;
    pairing = WaitingForButton{bridge, secondsLeft_};
    const auto generation = pairingGeneration_;
    pairingRequest_ =
        HuePairing::createAppKey(dependencies_.http, bridge, deviceName_,
                                 [this, generation](const HuePairing::Result& result) {
                                     // A cancelled pairing's answer, even a key, is dropped.
                                     if (generation != pairingGeneration_) return;
                                     pairingAnswered(result);
                                 });
}

void HueBridgeClient::pairingAnswered(const HuePairing::Result& result) {
    std::visit(Overloaded{
                   [this](const HuePairing::Paired& paired) { didPair(paired); },
                   [this](const HuePairing::Failed& failed) {
                       pairingBridge_.reset();
                       pairing = PairingFailed{failed.message};
                   },
                   [this](const HuePairing::LinkButtonNotPressed&) {
                       const auto generation = pairingGeneration_;
                       pairingWait_ =
                           dependencies_.scheduler.after(kPairingInterval, [this, generation] {
                               if (generation != pairingGeneration_) return;
                               if (secondsLeft_ >= 2) {
                                   --secondsLeft_;
                                   askForKey();
                               } else {
                                   pairingBridge_.reset();
                                   pairing = PairingFailed{kLinkButtonTimeout};
                               }
                           });
                   },
               },
               result);
}

void HueBridgeClient::didPair(const HuePairing::Paired& paired) {
    const HueBridgeInfo bridge = *pairingBridge_;
    pairingBridge_.reset();
    pairing = PairingIdle{};
    if (onPaired) onPaired(bridge, paired.appKey, paired.fingerprint);

    NetworkSettings settings;
    settings.hueBridgeHost = bridge.host;
    settings.hueAppKey = paired.appKey;
    settings.hueBridgeID = bridge.id;
    settings.hueBridgeName = bridge.name;
    settings.hueCertFingerprint = paired.fingerprint.value_or("");
    // A load still reading the previous bridge would publish its lights as the new one's
    // and hold off the new bridge's load: it is abandoned.
    if (load_) {
        load_.reset();
        isLoadingResources = false;
    }
    loadResources(settings, true);
}

// Resources.

void HueBridgeClient::loadResources(const NetworkSettings& settings, bool force) {
    if (!isHuePaired(settings)) return;
    if (*isLoadingResources) return;
    const std::string loadKey = settings.hueBridgeHost + "|" + settings.hueAppKey;
    if (!force && loadedFor_ == loadKey) return;
    if (resources->empty()) {
        if (auto cached = cachedResources(cacheEntryName(settings))) resources = std::move(*cached);
    }
    retryTask_.cancel();
    isLoadingResources = true;
    load_ = std::make_unique<HueResourceLoad>(
        dependencies_.http, settings, [this, settings, loadKey](const HueListingResult& result) {
            resourcesLoaded(settings, loadKey, result);
        });
}

void HueBridgeClient::forgetBridge() {
    retryTask_.cancel();
    load_.reset();
    loadedFor_.reset();
    failedAttempts_ = 0;
    isLoadingResources = false;
    resources = std::vector<HueResource>{};
    resourcesError = std::nullopt;
}

void HueBridgeClient::resourcesLoaded(const NetworkSettings& settings, const std::string& loadKey,
                                      const HueListingResult& result) {
    isLoadingResources = false;
    if (const auto* error = std::get_if<HueAPIError>(&result)) {
        hueLog().debug("resources failed: {}", publicText(error->message));
        resourcesError = error->isUnauthorized ? std::string(kUnrecognizedKey) : error->message;
        if (!error->isUnauthorized) scheduleRetry(settings);
        return;
    }
    const auto& listing = std::get<HueResourceListing>(result);
    loadedFor_ = loadKey;
    failedAttempts_ = 0;
    cache(listing.resources, cacheEntryName(settings));
    hueLog().debug("resources loaded: {} fingerprint observed: {}", listing.resources.size(),
                   listing.certFingerprint.has_value());
    resources = listing.resources;
    resourcesError = std::nullopt;
    if (settings.hueCertFingerprint.empty() && listing.certFingerprint && onLearnedFingerprint) {
        onLearnedFingerprint(*listing.certFingerprint);
    }
}

void HueBridgeClient::scheduleRetry(const NetworkSettings& settings) {
    ++failedAttempts_;
    const std::size_t step =
        std::min<std::size_t>(static_cast<std::size_t>(failedAttempts_), std::size(kRetryDelays));
    retryTask_ = dependencies_.scheduler.after(kRetryDelays[step - 1],
                                               [this, settings] { loadResources(settings, true); });
}

std::optional<std::vector<HueResource>> HueBridgeClient::cachedResources(
    const std::string& bridge) const {
    const auto document = dependencies_.defaults.documentValue(kCacheKey);
    if (!document) return std::nullopt;
    const Json cache = Json::parse(*document, nullptr, false);
    if (!cache.is_object()) return std::nullopt;
    auto entry = cache.find(bridge);
    if (entry == cache.end()) return std::nullopt;
    return tryFromJson<std::vector<HueResource>>(*entry);
}

void HueBridgeClient::cache(const std::vector<HueResource>& list, const std::string& bridge) {
    Json cache = Json::object();
    if (const auto document = dependencies_.defaults.documentValue(kCacheKey)) {
        Json stored = Json::parse(*document, nullptr, false);
        if (stored.is_object()) cache = std::move(stored);
    }
    cache[bridge] = toJson(list);
    std::string text;
    try {
        text = cache.dump();
    } catch (const Json::exception&) {
        return;  // a name that isn't UTF-8 can't be written; the cache stays as it was
    }
    dependencies_.defaults.setData(kCacheKey, Bytes(text.begin(), text.end()));
}

// Queries.

std::optional<std::string> HueBridgeClient::name(const std::string& id) const {
    for (const auto& resource : *resources) {
        if (resource.id() == id) return resource.name;
    }
    return std::nullopt;
}

std::vector<HueResource> HueBridgeClient::rooms() const {
    std::vector<HueResource> found;
    std::copy_if(resources->begin(), resources->end(), std::back_inserter(found),
                 [](const HueResource& r) { return r.kind == HueResource::Kind::room; });
    return found;
}

std::vector<HueResource> HueBridgeClient::zones() const {
    std::vector<HueResource> found;
    std::copy_if(resources->begin(), resources->end(), std::back_inserter(found),
                 [](const HueResource& r) { return r.kind == HueResource::Kind::zone; });
    return found;
}

std::vector<HueResource> HueBridgeClient::lights(const HueResource& group) const {
    std::vector<HueResource> found;
    std::copy_if(resources->begin(), resources->end(), std::back_inserter(found),
                 [&](const HueResource& r) {
                     return r.kind == HueResource::Kind::light && listsLight(group, r.hueID);
                 });
    return found;
}

std::vector<HueResource> HueBridgeClient::lightsWithoutRoom() const {
    const auto allRooms = rooms();
    std::vector<HueResource> found;
    std::copy_if(
        resources->begin(), resources->end(), std::back_inserter(found), [&](const HueResource& r) {
            return r.kind == HueResource::Kind::light &&
                   std::none_of(allRooms.begin(), allRooms.end(),
                                [&](const HueResource& room) { return listsLight(room, r.hueID); });
        });
    return found;
}

std::optional<HueResource> HueBridgeClient::room(const std::string& lightID) const {
    auto light = std::find_if(resources->begin(), resources->end(),
                              [&](const HueResource& r) { return r.id() == lightID; });
    if (light == resources->end() || light->kind != HueResource::Kind::light) return std::nullopt;
    for (const auto& resource : *resources) {
        if (resource.kind == HueResource::Kind::room && listsLight(resource, light->hueID)) {
            return resource;
        }
    }
    return std::nullopt;
}

namespace {

std::string groupName(const HueResource& resource) {
    switch (resource.kind) {
        case HueResource::Kind::room:
            return "Room";
        case HueResource::Kind::zone:
            return "Zone";
        case HueResource::Kind::all:
            return "All lights";
        case HueResource::Kind::light:
            break;
    }
    return {};
}

}  // namespace

std::vector<AutoMapSources::HueResourceChoice> HueBridgeClient::hueResourceChoices() const {
    std::vector<AutoMapSources::HueResourceChoice> choices;
    choices.reserve(resources->size());
    for (const auto& resource : *resources) {
        choices.push_back({resource.id(), resource.supports, resource.name, groupName(resource)});
    }
    return choices;
}

}  // namespace veldrin
