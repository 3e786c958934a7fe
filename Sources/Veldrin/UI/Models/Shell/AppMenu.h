#pragma once

#include <optional>
#include <string>
#include <vector>

namespace veldrin {

// The tray item's app menu, built afresh each time it opens: what it lists and in which order.
// The widget renders the entries and sends each chosen action back with its represented text.
struct AppMenu {
    enum class Action {
        none,
        togglePanel,
        addController,
        toggleDeviceWindow,
        openSettings,
        showWelcome,
        showAbout,
        saveDiagnosticReport,
        checkForUpdates,
        quit,
    };

    struct Entry {
        bool isSeparator = false;
        std::string title;
        // The key pressed with Ctrl, or none.
        std::optional<char> key;
        Action action = Action::none;
        // A controller's window key or an offered device's port.
        std::optional<std::string> represented;
        bool checked = false;
        bool enabled = true;
        std::vector<Entry> submenu;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // One controller engine as the menu sees it.
    struct Controller {
        std::string shortName;
        std::string configKey;
        bool connected = false;
        bool windowShown = false;
    };

    // A MIDI device offered as a new controller.
    struct OfferedDevice {
        std::string name;
        std::string port;
    };

    struct Inputs {
        bool panelShown = false;
        std::vector<OfferedDevice> offered;
        std::vector<Controller> controllers;  // in the device manager's engine order
        // The update check, only where an updater runs (none on Linux).
        bool hasUpdater = false;
        bool canCheckForUpdates = false;
    };

    // The companion plug-in's engine, never listed as a controller that is not connected.
    static constexpr const char* kPluginConfigKey = "VeldrinCore.config.kkPlugin.v1";

    static std::vector<Entry> entries(const Inputs& inputs);
};

}  // namespace veldrin
