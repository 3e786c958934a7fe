#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "VeldrinCore/Engine/AutoMapSources.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Model/NetworkSettings.h"
#include "VeldrinCore/Platform/HttpClient.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/ServiceBrowser.h"
#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Targets/Hue/HueBridgeInfo.h"
#include "VeldrinCore/Targets/Hue/HueDiscovery.h"
#include "VeldrinCore/Targets/Hue/HuePairing.h"
#include "VeldrinCore/Targets/Hue/HueResource.h"
#include "VeldrinCore/Targets/Hue/HueResourceLoad.h"

namespace veldrin {

// True when a bridge was paired: its host and application key are both set.
bool isHuePaired(const NetworkSettings& settings);

// The Hue side the windows see: finds bridges, pairs with one while the user presses its
// link button, and holds the paired bridge's lights, rooms and zones (shown from a cache at
// once, reloaded with growing pauses after a failure). It controls no light itself.
class HueBridgeClient {
  public:
    static constexpr const char* kCacheKey = "VeldrinCore.hueResources.v1";
    static constexpr int kPairingAttempts = 30;
    static constexpr double kPairingInterval = 1.0;
    static constexpr const char* kUnrecognizedKey =
        "The bridge no longer recognizes Veldrin. Reconnect it.";
    static constexpr const char* kLinkButtonTimeout =
        "The link button wasn't pressed within 30 seconds";

    struct Dependencies {
        HttpClient& http;
        ServiceBrowser& browser;
        Scheduler& scheduler;
        KeyValueStore& defaults;
        // The computer's name as the system shows it; the bridge lists the app under it.
        std::string computerName;
        std::string cloudDiscoveryURL = HueDiscovery::kDefaultCloudURL;
    };

    struct PairingIdle {
        bool operator==(const PairingIdle&) const = default;
    };
    struct WaitingForButton {
        HueBridgeInfo bridge;
        int secondsLeft = 0;  // shown to the user, 30 down to 1
        bool operator==(const WaitingForButton&) const = default;
    };
    struct PairingFailed {
        std::string message;
        bool operator==(const PairingFailed&) const = default;
    };
    using Pairing = std::variant<PairingIdle, WaitingForButton, PairingFailed>;

    explicit HueBridgeClient(Dependencies dependencies);
    ~HueBridgeClient();
    HueBridgeClient(const HueBridgeClient&) = delete;
    HueBridgeClient& operator=(const HueBridgeClient&) = delete;

    Published<std::vector<HueBridgeInfo>> bridges;
    Published<bool> isDiscovering{false};
    Published<bool> hasDiscovered{false};
    Published<Pairing> pairing;
    Published<std::vector<HueResource>> resources;
    Published<bool> isLoadingResources{false};
    Published<std::optional<std::string>> resourcesError;

    // A pairing succeeded: the bridge, its application key (a secret: the caller keeps it in
    // the secret store) and the certificate fingerprint to pin.
    std::function<void(const HueBridgeInfo& bridge, const std::string& appKey,
                       const std::optional<std::string>& fingerprint)>
        onPaired;
    // A load saw the bridge's certificate while none was pinned.
    std::function<void(const std::string& fingerprint)> onLearnedFingerprint;

    void discover();
    void pair(const HueBridgeInfo& bridge);
    // Pairs with the bridge at an address the user typed (spaces and tabs around it ignored).
    void pair(const std::string& host);
    void cancelPairing();
    void loadResources(const NetworkSettings& settings, bool force);
    // The paired bridge was disconnected: a load or a retry in progress is abandoned (none
    // reaches the bridge with the old key again) and its lights, rooms and zones are no longer
    // listed. The cached list stays for a later pairing with the same bridge.
    void forgetBridge();

    // The name of the resource whose `id()` is `id`.
    std::optional<std::string> name(const std::string& id) const;
    std::vector<HueResource> rooms() const;
    std::vector<HueResource> zones() const;
    // The lights a room or zone lists, in `resources` order.
    std::vector<HueResource> lights(const HueResource& group) const;
    // Lights no room lists (zones don't count).
    std::vector<HueResource> lightsWithoutRoom() const;
    // The first room listing the light whose id is `lightID`; none for anything but a light.
    std::optional<HueResource> room(const std::string& lightID) const;

    // The Hue part of the Auto Map sources: every resource's id and controls.
    std::vector<AutoMapSources::HueResourceChoice> hueResourceChoices() const;

  private:
    void stopPairing();
    void startPairingLoop(const HueBridgeInfo& bridge);
    void askForKey();
    void pairingAnswered(const HuePairing::Result& result);
    void didPair(const HuePairing::Paired& paired);
    void resourcesLoaded(const NetworkSettings& settings, const std::string& loadKey,
                         const HueListingResult& result);
    void scheduleRetry(const NetworkSettings& settings);
    std::optional<std::vector<HueResource>> cachedResources(const std::string& bridge) const;
    void cache(const std::vector<HueResource>& list, const std::string& bridge);

    Dependencies dependencies_;
    std::string deviceName_;
    std::unique_ptr<HueDiscovery> discovery_;

    // Bumped when a pairing starts or is cancelled: answers of an older one are ignored.
    std::uint64_t pairingGeneration_ = 0;
    std::optional<HueBridgeInfo> pairingBridge_;
    int secondsLeft_ = 0;
    Task addressCheck_;
    Task pairingRequest_;
    Task pairingWait_;

    std::unique_ptr<HueResourceLoad> load_;
    std::optional<std::string> loadedFor_;
    Task retryTask_;
    int failedAttempts_ = 0;
};

}  // namespace veldrin
