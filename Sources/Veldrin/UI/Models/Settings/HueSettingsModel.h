#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Targets/Hue/HueBridgeInfo.h"

namespace veldrin {

class ControlEngine;
class DeviceManager;
class HueBridgeClient;
class KeyValueStore;

// The Philips Hue page's own sections. "Bridge": the bridge the engine's connection settings
// name, the wait for its link button, or "Not connected", and the last pairing failure.
// "Lights", while paired: how many rooms, zones and lights the bridge offers, and reloading
// them. While neither paired nor waiting: the bridges found on the network and a bridge typed
// in by address. Everything is read from the Hue client and the engine at each drawing; the
// address typed is kept in the defaults, exactly as typed.
class HueSettingsModel {
  public:
    struct Services {
        // The main engine: its connection settings name the paired bridge.
        ControlEngine& engine;
        HueBridgeClient& client;
        KeyValueStore& defaults;
        // Where the other controllers' copies of the key are; none: only `engine` is written.
        DeviceManager* devices = nullptr;
    };

    static constexpr const char* kManualHostKey = "hue.manualHost";

    static constexpr const char* kBridgeHeader = "Bridge";
    static constexpr const char* kConnectedTo = "Connected to";
    static constexpr const char* kUnnamedBridge = "Hue Bridge";
    static constexpr const char* kStatus = "Status";
    static constexpr const char* kNotConnected = "Not connected";
    static constexpr const char* kDisconnect = "Disconnect";
    static constexpr const char* kCancel = "Cancel";
    static constexpr const char* kWaitingSymbol = "button.programmable";
    static constexpr const char* kLightsHeader = "Lights";
    static constexpr const char* kRoomsAndZones = "Rooms & zones";
    static constexpr const char* kLights = "Lights";
    static constexpr const char* kChooseNote = "Choose one for a knob in its inspector.";
    static constexpr const char* kReload = "Reload";
    static constexpr const char* kDiscoveryHeader = "Bridges on your network";
    static constexpr const char* kSearchAgain = "Search Again";
    static constexpr const char* kDiscoveryFooter =
        "Click Connect, then press the round link button on top of the bridge within 30 seconds.";
    static constexpr const char* kSearching = "Searching your network…";
    static constexpr const char* kNoneFound = "No bridges found";
    static constexpr const char* kNotSearched = "Not searched yet";
    static constexpr const char* kConnect = "Connect";
    static constexpr const char* kAddressHeader = "Connect by IP address";
    static constexpr const char* kAddressPlaceholder = "Bridge IP address";

    // The link button awaited.
    struct Waiting {
        std::string title;   // Press the link button on “Hue Bridge”
        std::string detail;  // It's the round button on top of the bridge. Waiting 30 s…
        bool operator==(const Waiting&) const = default;
    };
    struct Connected {
        std::string name;  // "Hue Bridge" for a bridge without a name
        std::string host;
        // The last failed load of the bridge's lights, rooms and zones.
        std::optional<std::string> resourcesError;
        bool operator==(const Connected&) const = default;
    };
    struct Lights {
        std::string roomsAndZones;
        std::string lights;
        bool isLoading = false;
        bool operator==(const Lights&) const = default;
    };
    struct Discovery {
        bool canSearchAgain = true;
        // While no bridge is listed: what the single row says, with a progress indicator
        // during a discovery.
        std::optional<std::string> emptyText;
        bool showsProgress = false;
        std::vector<HueBridgeInfo> bridges;
        bool operator==(const Discovery&) const = default;
    };

    struct Shown {
        // Exactly one of the first three is set: the "Bridge" section's main row.
        std::optional<Waiting> waiting;
        std::optional<Connected> connected;
        bool notConnected = false;
        // The last pairing's failure, until the next pairing starts or is cancelled.
        std::optional<std::string> failure;
        // The "Lights" section, while paired.
        std::optional<Lights> lights;
        // The discovery and address sections, while neither paired nor waiting.
        std::optional<Discovery> discovery;
        std::string manualHost;
        bool canConnectByAddress = false;

        bool operator==(const Shown&) const = default;
    };

    explicit HueSettingsModel(Services services);

    Shown shown() const;
    // The client's state, the engine's configuration and the typed address; the handler
    // redraws.
    [[nodiscard]] std::vector<Connection> observe(const std::function<void()>& handler);

    // The page came into view or went; while in view, `followViews` does what a section does
    // when it comes into view (the lights loaded unforced, a first discovery).
    void appeared();
    void disappeared();
    // Called after each drawing of `shown`.
    void followViews(const Shown& shown);

    // Empties the key, bridge id, name and pinned fingerprint, one configuration change each
    // (one undo step together); the address stays. The key is then kept nowhere else either:
    // not by another controller, the secret store, or a load of the client still under way.
    void disconnect();
    void reload();
    void searchAgain();
    void connect(const HueBridgeInfo& bridge);
    void cancelPairing();
    // Stores the address field's text as typed.
    void setManualHost(const std::string& text);
    // The address row's button and Return in its field: pairs with the address as stored (the
    // client trims it and ignores an empty one).
    void connectByAddress();

    // False while `text` holds nothing but spaces and tabs.
    static bool isAddressUsable(const std::string& text);

  private:
    std::string manualHost() const;

    Services services_;
    Signal<> manualHostChanged_;
    bool inView_ = false;
    bool lightsInView_ = false;
    bool discoveryInView_ = false;
};

}  // namespace veldrin
