#include "Veldrin/UI/Models/Settings/HueSettingsModel.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Targets/Hue/HueBridgeClient.h"

namespace veldrin {
namespace {

using Kind = HueResource::Kind;

std::string hueCountOf(const std::vector<HueResource>& resources,
                       std::initializer_list<Kind> kinds) {
    const auto count = std::count_if(resources.begin(), resources.end(), [&](const auto& r) {
        return std::find(kinds.begin(), kinds.end(), r.kind) != kinds.end();
    });
    return std::to_string(count);
}

HueSettingsModel::Waiting hueWaitingTexts(const HueBridgeClient::WaitingForButton& waiting) {
    return {"Press the link button on “" + waiting.bridge.name + "”",
            "It's the round button on top of the bridge. Waiting " +
                std::to_string(waiting.secondsLeft) + " s…"};
}

HueSettingsModel::Discovery hueDiscoveryRows(const HueBridgeClient& client) {
    HueSettingsModel::Discovery discovery;
    discovery.canSearchAgain = !*client.isDiscovering;
    discovery.bridges = *client.bridges;
    if (discovery.bridges.empty()) {
        if (*client.isDiscovering) {
            discovery.emptyText = HueSettingsModel::kSearching;
            discovery.showsProgress = true;
        } else {
            discovery.emptyText = *client.hasDiscovered ? HueSettingsModel::kNoneFound
                                                        : HueSettingsModel::kNotSearched;
        }
    }
    return discovery;
}

}  // namespace

HueSettingsModel::HueSettingsModel(Services services) : services_(services) {}

std::string HueSettingsModel::manualHost() const {
    return services_.defaults.stringValue(kManualHostKey).value_or("");
}

bool HueSettingsModel::isAddressUsable(const std::string& text) {
    return !text::trimmingWhitespace(text).empty();
}

HueSettingsModel::Shown HueSettingsModel::shown() const {
    const HueBridgeClient& client = services_.client;
    const NetworkSettings& network = services_.engine.config().network;
    const bool paired = isHuePaired(network);
    const HueBridgeClient::Pairing& pairing = *client.pairing;

    Shown shown;
    if (const auto* waiting = std::get_if<HueBridgeClient::WaitingForButton>(&pairing)) {
        shown.waiting = hueWaitingTexts(*waiting);
    } else if (paired) {
        shown.connected =
            Connected{network.hueBridgeName.empty() ? kUnnamedBridge : network.hueBridgeName,
                      network.hueBridgeHost, *client.resourcesError};
    } else {
        shown.notConnected = true;
    }
    if (const auto* failed = std::get_if<HueBridgeClient::PairingFailed>(&pairing)) {
        shown.failure = failed->message;
    }
    if (paired) {
        const auto& resources = *client.resources;
        // The all-lights entry is neither a room, a zone nor a light.
        shown.lights = Lights{hueCountOf(resources, {Kind::room, Kind::zone}),
                              hueCountOf(resources, {Kind::light}), *client.isLoadingResources};
    }
    if (!paired && !shown.waiting) shown.discovery = hueDiscoveryRows(client);
    shown.manualHost = manualHost();
    shown.canConnectByAddress = isAddressUsable(shown.manualHost);
    return shown;
}

std::vector<Connection> HueSettingsModel::observe(const std::function<void()>& handler) {
    HueBridgeClient& client = services_.client;
    auto call = [handler](const auto&) { handler(); };
    std::vector<Connection> connections;
    connections.push_back(client.bridges.changed.connect(call));
    connections.push_back(client.isDiscovering.changed.connect(call));
    connections.push_back(client.hasDiscovered.changed.connect(call));
    connections.push_back(client.pairing.changed.connect(call));
    connections.push_back(client.resources.changed.connect(call));
    connections.push_back(client.isLoadingResources.changed.connect(call));
    connections.push_back(client.resourcesError.changed.connect(call));
    connections.push_back(services_.engine.publishedConfig().changed.connect(call));
    connections.push_back(manualHostChanged_.connect(handler));
    return connections;
}

void HueSettingsModel::appeared() {
    inView_ = true;
}

void HueSettingsModel::disappeared() {
    inView_ = false;
    lightsInView_ = false;
    discoveryInView_ = false;
}

void HueSettingsModel::followViews(const Shown& shown) {
    const bool lights = inView_ && shown.lights.has_value();
    const bool discovery = inView_ && shown.discovery.has_value();
    const bool lightsCame = lights && !lightsInView_;
    const bool discoveryCame = discovery && !discoveryInView_;
    // Noted first: what follows publishes changes, which draw again.
    lightsInView_ = lights;
    discoveryInView_ = discovery;
    HueBridgeClient& client = services_.client;
    if (lightsCame) client.loadResources(services_.engine.config().network, false);
    if (discoveryCame && !*client.hasDiscovered) client.discover();
}

void HueSettingsModel::disconnect() {
    ControlEngine& engine = services_.engine;
    // Four changes close together: one undo step.
    for (auto field : {&NetworkSettings::hueAppKey, &NetworkSettings::hueBridgeID,
                       &NetworkSettings::hueBridgeName, &NetworkSettings::hueCertFingerprint}) {
        engine.modifyConfig([field](AppConfig& config) { (config.network.*field).clear(); });
    }
    if (services_.devices) services_.devices->forgetSecret("hueAppKey");
    services_.client.forgetBridge();
}

void HueSettingsModel::reload() {
    services_.client.loadResources(services_.engine.config().network, true);
}

void HueSettingsModel::searchAgain() {
    services_.client.discover();
}

void HueSettingsModel::connect(const HueBridgeInfo& bridge) {
    services_.client.pair(bridge);
}

void HueSettingsModel::cancelPairing() {
    services_.client.cancelPairing();
}

void HueSettingsModel::setManualHost(const std::string& text) {
    if (manualHost() == text) return;
    services_.defaults.setString(kManualHostKey, text);
    manualHostChanged_.notify();
}

void HueSettingsModel::connectByAddress() {
    services_.client.pair(manualHost());
}

}  // namespace veldrin
