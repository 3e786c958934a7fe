#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Settings/SettingsStatus.h"
#include "Veldrin/UI/Models/Settings/UseWhileShown.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Targets/Live/LiveScriptInstaller.h"

namespace veldrin {

class AbletonLive;
class DeviceManager;

// The Ableton Live page's own sections. "Ableton Live": the link to the app's script in Live,
// the script's state in Live's User Library with Install, Update or Show, the last failed
// installation, and what Live has selected. "Selected Device": a bank of a chosen controller
// turned in one step into knobs for the selected device's parameters. The section counts as a
// user of the Live link while shown; each mapping counts one user more, for good, so the knobs
// keep their link after the page goes.
class LiveSettingsModel {
  public:
    using ScriptState = LiveScriptInstaller::ScriptState;

    struct Services {
        AbletonLive& live;
        DeviceManager& devices;
        LiveScriptInstaller& script;
        // Shows a folder in the file manager.
        std::function<void(const std::string& path)> revealFolder;
    };

    static constexpr int kKnobs = 16;
    static constexpr int kListedParameters = 16;
    static constexpr const char* kHeader = "Ableton Live";
    static constexpr const char* kFooter =
        "Veldrin's control surface script tells the app what Live has (tracks, the selected "
        "device's parameters by name, meters) and does what the knobs ask. Install it once, then "
        "in Live: Settings › Link, Tempo & MIDI › Control Surface: Veldrin, Input and Output: "
        "None. In the MIDI Ports list there, leave Track and Remote off for your controllers (the "
        "Twister and the rest): Veldrin talks to them, and Live listening too fights it.";
    static constexpr const char* kDeviceHeader = "Selected Device";
    static constexpr const char* kDeviceFooter =
        "A bank of knobs onto the selected device's parameters, in order, with their names and "
        "values from Live; select another device (or track) in Live and they follow. It replaces "
        "what those knobs did (Undo, in the device window's ⋯ menu, brings it back).";
    static constexpr const char* kMapButton = "Map Device Parameters";
    static constexpr const char* kNoKnobs = "No knobs there";

    struct Shown {
        SettingsStatus status;
        std::string scriptText;
        std::string scriptButton;  // "Install", "Update" or "Show"
        std::optional<std::string> error;
        // While Live is connected: "<track> · <device>"; the parameters only when it has some.
        std::optional<std::string> selected;
        std::optional<std::string> parameters;

        bool hasController = false;
        std::vector<std::string> controllerTitles;
        std::vector<std::string> controllerNames;
        int controller = 0;
        std::vector<std::string> bankTitles;  // empty: no "Bank" menu
        int bank = 0;
        std::string knobsText;  // "12 knobs: parameters 1–12", or "No knobs there"
        bool canMap = false;
        std::optional<std::string> done;

        bool operator==(const Shown&) const = default;
    };

    explicit LiveSettingsModel(Services services);

    Shown shown() const;
    DeviceManager& devices() const { return services_.devices; }
    // The link's changes (connection, selected device, its parameters); the handler redraws.
    [[nodiscard]] std::vector<Connection> observe(const std::function<void()>& handler);

    // On screen: one user of the link, and the script's state read afresh.
    void appeared();
    void disappeared();

    // Install, Update or Show, by the script's state.
    void pressScriptButton();
    void install();
    void chooseController(const std::string& shortName);
    void chooseBank(int bank);
    void mapDeviceParameters();

  private:
    Services services_;
    UseWhileShown use_;
    ScriptState scriptState_ = ScriptState::missing;
    std::optional<std::string> error_;
    std::string device_;
    int bank_ = 0;
    std::optional<std::string> done_;
};

}  // namespace veldrin
