#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Common/MenuEntry.h"
#include "Veldrin/UI/Models/Inspector/CapturedField.h"

namespace veldrin {

class HueBridgeClient;
struct HueResource;
struct NetworkSettings;

// The chooser of a Hue light target's light, room or zone: a pop-up menu of what the paired
// bridge lists (rooms with their lights, lights in no room, zones, the all-lights entry), whose
// closed title names the chosen resource, or a prompt to connect a bridge when none is
// paired. Choosing writes the resource id into the captured field and nothing else. Made
// afresh for every redraw and every opening of the menu.
class HueResourceChooser {
  public:
    static constexpr const char* kNotPaired = "No Hue bridge connected yet.";
    static constexpr const char* kConnect = "Connect Hue Bridge…";
    static constexpr const char* kNothingChosen = "Choose a light, room or zone…";
    static constexpr const char* kLightsNotInARoom = "Lights Not in a Room";
    static constexpr const char* kReload = "Reload from Bridge";

    // `parameter` is the mapping's resource id; `openHueSettings` opens the Settings window on
    // the Philips Hue page.
    HueResourceChooser(HueBridgeClient& hue, CapturedField<std::string> parameter,
                       std::function<void()> openHueSettings);

    // A bridge is paired in the engine's connection settings: the menu shows, else the prompt.
    bool isPaired() const;
    // The closed menu's title.
    std::string label() const;
    // A load of the bridge's resources runs.
    bool isLoading() const;
    // The last failed load's message, shown as it stands.
    std::optional<std::string> error() const;

    std::vector<MenuEntry> entries() const;
    // The submenu of one room or zone.
    MenuEntry groupMenu(const HueResource& group) const;

    // The paired form came on screen: loads the resources unless loaded already.
    void appear();
    void connectBridge() const;

  private:
    std::string parameter() const;
    std::optional<NetworkSettings> network() const;
    MenuEntry choice(const std::string& title, const std::string& id) const;

    HueBridgeClient& hue_;
    CapturedField<std::string> parameter_;
    std::function<void()> openHueSettings_;
};

}  // namespace veldrin
