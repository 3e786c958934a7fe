#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace veldrin {

class ControlEngine;
class DeviceManager;
class KeyValueStore;
class PanelState;

// The offer to map UA Console's channels to a bank while no controller uses UA Console yet:
// the dashboard's banner above the bank bar, which opens the UA Console page of Auto Map on
// the shown bank or is turned down for good.
class UAMapOffer {
  public:
    // Set once the user turned the offer down; also read at launch and by the welcome window.
    static constexpr const char* kDismissedKey = "Veldrin.uaMapOfferDismissed";
    static constexpr const char* kPluginConfigKey = "VeldrinCore.config.kkPlugin.v1";
    static constexpr const char* kBannerText = "UA Console found. Map its channels to this bank?";
    static constexpr const char* kMap = "Map…";
    static constexpr const char* kNotNow = "Not Now";

    // Whether any controller maps a control to UA Console, on either layer.
    static bool usesUA(const DeviceManager& devices);
    static bool usesUA(const std::vector<ControlEngine*>& engines);

    // `devices` may be null (only the shown controller then counts); `uaChannelCount` tells
    // how many UA Console channels are catalogued (none: 0).
    UAMapOffer(KeyValueStore& defaults, const DeviceManager* devices,
               std::function<std::size_t()> uaChannelCount);

    // The banner shows while the offer stands, UA Console has channels, no controller uses it
    // and the dashboard does not show the companion plug-in.
    bool showsBanner(const ControlEngine& shown) const;
    // "Map…": the UA Console page of Auto Map on the shown bank.
    static void map(PanelState& panel);
    // "Not Now": the banner never comes back.
    void dismiss();

  private:
    static bool mapsUA(const ControlEngine& engine);

    KeyValueStore& defaults_;
    const DeviceManager* devices_;
    std::function<std::size_t()> uaChannelCount_;
};

}  // namespace veldrin
