#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Common/MenuEntry.h"
#include "VeldrinCore/Foundation/Uuid.h"

namespace veldrin {

class ControlEngine;
class DeviceManager;
class DeviceWindows;

// The controller menu of the menu-bar panel's header: which controller the panel shows, which
// controllers have a window of their own (those not connected under "Not Connected"), and the
// setups of the panel's controller. A value of plain data gathered once per build; controllers
// are named by layout short name and found again when a choice is made. Equality looks at the
// data only, never at the actions.
struct DeviceMenu {
    static constexpr const char* kToolTip =
        "Which controller this panel shows, and which have their own window";
    // The companion plug-in's engine, never offered under "Not Connected".
    static constexpr const char* kPluginConfigKey = "VeldrinCore.config.kkPlugin.v1";

    struct Entry {
        std::string name;   // the controller's layout short name
        std::string title;  // the label, as it stands
        bool isOn = false;
        bool operator==(const Entry&) const = default;
    };

    struct Setup {
        Uuid id;
        std::string name;
        bool isActive = false;
        bool operator==(const Setup&) const = default;
    };

    struct Actions {
        std::function<void(const std::string& shortName)> select;
        std::function<void(const std::string& shortName)> toggleWindow;
        std::function<void(const Uuid& setup)> switchSetup;
        std::function<void()> manageSetups;
    };

    std::string title;  // the short name of the dashboard's controller, as it stands
    std::vector<Entry> shown;
    std::vector<Entry> windowed;
    std::vector<Entry> others;
    std::string setupsTitle;
    std::vector<Setup> setups;
    std::string manageTitle;
    Actions actions;

    // The menu of the dashboard showing `engine`. `openControllerSettings` opens the settings
    // window on a controller's page, by short name.
    static DeviceMenu make(ControlEngine& engine, DeviceManager& devices, DeviceWindows& windows,
                           std::function<void(const std::string&)> openControllerSettings);

    // The rows: section "Show Here", section "Own Window" with the submenu "Not Connected"
    // when there are others, then the setups section ending in `manageTitle`.
    std::vector<MenuEntry> entries() const;

    friend bool operator==(const DeviceMenu& a, const DeviceMenu& b);
};

}  // namespace veldrin
