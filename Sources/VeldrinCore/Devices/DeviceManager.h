#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "VeldrinCore/Devices/ControllerModel.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class MidiEngine;

// Owns every controller engine of the running app: one per supported model (the first model's
// engine is the main one), then the further units of a model of which more than one unit has
// been plugged in. Chooses the engine the user looks at, which engines are offered and listed
// in the panel, which are on screen, shares the main engine's connection settings with every
// other engine, follows connections and MIDI setup changes, and switches the MIDI log. Engines
// are never removed; an unplugged controller's engine stays, disconnected. Main thread only.
class DeviceManager {
  public:
    static constexpr std::string_view currentDeviceKey = "Veldrin.currentDevice";
    // Stored unit counts above this are taken as this (the count comes from the defaults file).
    static constexpr int kMaxUnits = 32;

    // Builds the engines, in the models' order, and everything else. `services` are handed to
    // every engine. Null when `models` is empty: there is no main controller then.
    static std::unique_ptr<DeviceManager> make(const ControllerModels& models,
                                               EngineServices services, MidiEngine& midi);
    ~DeviceManager();
    DeviceManager(const DeviceManager&) = delete;
    DeviceManager& operator=(const DeviceManager&) = delete;

    ControlEngine& main() const { return *main_; }
    // Every engine in creation order; announced after it grows.
    const Published<std::vector<ControlEngine*>>& engines() const { return engines_; }
    // The first engine with this short name; none when no engine has it.
    ControlEngine* engineNamed(std::string_view shortName) const;

    // The engine the user is looking at; always one of `engines`.
    ControlEngine& current() const { return **current_; }
    const Published<ControlEngine*>& publishedCurrent() const { return current_; }
    // Makes `engine` current without storing the choice; an engine not in `engines` is ignored.
    void setCurrent(ControlEngine& engine);
    // The user's choice: stored, then made current.
    void select(ControlEngine& engine);

    // The engines offered to the user: those connected or with an assigned mapping, else every
    // engine but the companion plug-in's.
    std::vector<ControlEngine*> available() const;
    // The engines listed in the panel: the offered ones without a window of their own, only
    // the connected ones while any engine is connected.
    std::vector<ControlEngine*> panelDevices() const;

    bool hasOwnWindow(const ControlEngine& engine) const;
    void setWindowVisible(ControlEngine& engine, bool shown);
    bool isPanelVisible() const { return isPanelVisible_; }
    void setPanelVisible(bool visible);

    // Called with each unit added while the app runs (not with those restored at launch).
    std::function<void(ControlEngine&)> onEngineAdded;

    // The MIDI log.
    const Published<bool>& isLoggingMIDI() const { return isLoggingMIDI_; }
    std::optional<std::string> startMIDILog();
    std::optional<std::string> stopMIDILog();

    // Whether a controller other than the companion plug-in is connected.
    bool isAnyControllerConnected() const;

    // "VeldrinCore.device.<short name>.instances": how many units of the engine's model there
    // were when units were last added.
    static std::string instancesKey(const ControlEngine& engine);

    // Makes sure a secret the main engine's connection settings no longer hold (`account` of
    // `NetworkSettings::secretFields`) is kept nowhere: every engine takes the main engine's
    // settings at once, then the secret store forgets that account for every configuration
    // (each engine's, each further unit's that may be stored) and the account that every
    // configuration shared before secrets were kept per configuration. Does nothing while the
    // main engine still holds a value for it.
    void forgetSecret(std::string_view account);

    // Emitted after the manager's own choices changed (connections, own windows).
    Signal<> changed;

  private:
    DeviceManager(EngineServices services, MidiEngine& midi);
    void build(const ControllerModels& models);

    void restoreCurrent();
    void equaliseNetworkSettings();
    void followMainNetworkSettings();
    void restoreUnits();
    void addInstance(int n, ControlEngine& first, bool announce);
    ControlEngine& append(std::unique_ptr<ControlEngine> engine);
    void updateVisibility();
    void watchConnection(ControlEngine& engine);
    void connectionsChanged();
    void midiDevicesChanged();
    void watchMeterSources();
    void meterSourcesChanged();
    std::optional<std::string> storedChoice() const;
    bool contains(const ControlEngine* engine) const;
    void queue(std::function<void()> job);

    EngineServices services_;
    MidiEngine& midi_;
    // Engines are declared first, so they outlive the subscriptions and jobs that reach them.
    std::vector<std::unique_ptr<ControlEngine>> owned_;
    ControlEngine* main_ = nullptr;
    Published<std::vector<ControlEngine*>> engines_;
    Published<ControlEngine*> current_;
    bool isPanelVisible_ = true;
    std::set<const ControlEngine*> inOwnWindow_;
    Published<bool> isLoggingMIDI_{false};
    std::vector<Connection> subscriptions_;
    std::vector<Task> queued_;
};

}  // namespace veldrin
