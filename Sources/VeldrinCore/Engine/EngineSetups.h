#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Model/DeviceSetup.h"

namespace veldrin {

class ControllerDriver;
class EngineActivity;
class EngineBanks;
class EngineFeedback;
class EnginePushes;
class KeyValueStore;
class RandomSource;
class Workspace;

// The controller's setups: named copies of its mappings and bank names, which one is active,
// switching between them (writing the current mappings back into the active one first), the
// switch to a setup tied to an application while that application runs, and the list's place
// in the user defaults.
class EngineSetups {
  public:
    using Banks = std::optional<std::set<std::int64_t>>;  // absent: all four banks

    // What a setup switch reaches and where setups are kept.
    struct Uses {
        EngineConfigSource& configSource;
        const ControllerDriver& driver;
        KeyValueStore& defaults;
        RandomSource& random;
        bool connectsToHardware;
        Workspace& workspace;
        // Whether a desktop tells which applications run; without one no setup follows them.
        bool followsApplications;
        EngineActivity& activity;
        EngineBanks& banks;
        EngineFeedback& feedback;
        EnginePushes& pushes;
    };

    explicit EngineSetups(Uses uses);

    // The setups in list order and the active one.
    const Published<std::vector<DeviceSetup>>& setupList() const { return setups_; }
    const Published<std::optional<Uuid>>& publishedActiveSetupID() const { return activeSetupID_; }
    std::optional<Uuid> activeSetupID() const { return *activeSetupID_; }
    // The setup to go back to when the application a setup is tied to quits; stored by an
    // engine that drives hardware.
    const std::optional<Uuid>& returnSetupID() const { return returnSetupID_; }
    void setReturnSetupID(std::optional<Uuid> id);

    // Makes the setup active: the active one (or, with none, a new "My Setup" in front) takes
    // the current mappings of its banks, then the chosen one's banks are written into the
    // configuration. The active setup itself, and unknown ids, do nothing.
    void switchToSetup(Uuid id);
    // A new setup at the end made of the whole current configuration, made active; the
    // configuration does not change.
    Uuid saveSetup(std::string name, Banks banks = {});
    // A new setup at the end made of `config`; the active setup stays.
    Uuid addSetup(std::string name, const AppConfig& config);
    // Writes the current mappings of its banks into the active setup.
    void updateActiveSetup();
    void renameSetup(Uuid id, std::string name);
    // Changes the covered banks; the active setup takes the current mappings of its new banks.
    void setBanks(Banks banks, Uuid forSetup);
    // Ties the setup to an application (by identifier), or unties it.
    void setWhileRunning(std::optional<std::string> identifier, Uuid forSetup);
    // Removes the setup; the configuration keeps its mappings.
    void deleteSetup(Uuid id);
    // Moves every setup's mappings with their controls: slot s takes the mappings of slot
    // `sources[s]` on both layers, or its factory mappings when none.
    void moveSlots(const std::vector<std::optional<int>>& sources);

    // The first setup with this id; null when there is none.
    const DeviceSetup* setup(const Uuid& id) const;
    const DeviceSetup* activeSetup() const;

    // Reads the stored setups once while the engine is made, then (for an engine that drives
    // hardware) follows application launches and quits.
    void loadSetups();
    // Writes the list and the active setup (only an engine that drives hardware writes).
    void persistSetups();
    // Applies the application rule: a setup tied to a running application becomes active,
    // and the setup from before comes back when that application quits.
    void runningAppsChanged();

    // Undo or redo brought back the mappings of the setup that was active when they were
    // current; that setup becomes active again, so the next switch does not write those
    // mappings into a setup they never belonged to.
    void historyRestored(std::optional<Uuid> activeSetupID);

    // The setup with exactly 256 mappings per layer, matched by position; missing ones take
    // the factory mapping of their slot, and every id is its place (+ 256 on the Shift layer).
    static DeviceSetup normalizedSetup(DeviceSetup setup);
    // "My Setup", or the first of "My Setup 2", "My Setup 3", … that no setup has.
    static std::string freeSetupName(const std::vector<DeviceSetup>& setups);

  private:
    DeviceSetup* findSetup(const Uuid& id);
    // Publishes the switch on the first control of the shown bank.
    void reportSetup(const DeviceSetup& setup);
    // Writes the current configuration back before a switch.
    void keepCurrentState();
    bool isRunning(const std::string& identifier) const;
    void followApplications();

    Uses uses_;
    Logger log_;
    std::vector<Connection> appObservers_;
    Published<std::vector<DeviceSetup>> setups_;
    Published<std::optional<Uuid>> activeSetupID_;
    std::optional<Uuid> returnSetupID_;
};

}  // namespace veldrin
