#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Model/LEDSnapshot.h"

namespace veldrin {

class Clock;
class ControllerDriver;
class EngineBlinking;
class EngineFeedback;
class EngineLayers;
class EngineTargets;
class KeyValueStore;
class LayerFeedback;
class RandomSource;
class UIRefresh;

// The controller's scenes: saving the main layer's ring values and switch states, putting them
// back (optionally into the targets), editing and deleting them, and keeping the list and the
// current scene in the user defaults.
class EngineScenes {
  public:
    using Banks = std::optional<std::set<std::int64_t>>;  // absent: every bank

    // What a scene captures and recalls, and where scenes are kept.
    struct Uses {
        EngineConfigSource& configSource;
        ControllerDriver& driver;
        LayerFeedback& layerFeedback;
        EngineLayers& layers;
        UIRefresh& uiRefresh;
        const Clock& clock;
        KeyValueStore& defaults;
        RandomSource& random;
        bool connectsToHardware;
        EngineTargets& targets;
        EngineFeedback& feedback;
        EngineBlinking& blinking;
    };

    explicit EngineScenes(Uses uses);

    // The scenes in list order, and the current one.
    const Published<std::vector<LEDSnapshot>>& snapshots() const { return snapshots_; }
    const Published<std::optional<Uuid>>& currentSnapshotID() const { return currentSnapshotID_; }
    // Makes a scene current (app controls that recall it light up); the list is not written.
    void setCurrentSnapshotID(std::optional<Uuid> id);

    // Captures the covered banks into a new scene at the end of the list and makes it current.
    // Without a name the scene is called "Scene n", n the first free number from the count.
    LEDSnapshot saveSnapshot(std::optional<std::string> name = std::nullopt, Banks banks = {},
                             bool recallsTargets = true);
    // Puts a scene's values back on the rings (and into the targets when it says so), ends the
    // LED test, re-sends every LED and makes the scene current. Unknown ids do nothing.
    void restoreSnapshot(Uuid id);
    // Captures the scene's banks again and makes it current.
    void updateSnapshot(Uuid id);
    void setSnapshotBanks(Uuid id, Banks banks);
    void setSnapshotRecallsTargets(Uuid id, bool recallsTargets);
    void renameSnapshot(Uuid id, std::string name);
    // Removes the scene; when it was current, the last remaining scene becomes current.
    void deleteSnapshot(Uuid id);
    // Moves every scene's values with their controls: slot s takes the values of slot
    // `sources[s]`, or none.
    void moveSlots(const std::vector<std::optional<int>>& sources);

    // The first scene with this id; null when there is none.
    const LEDSnapshot* snapshot(const Uuid& id) const;
    const LEDSnapshot* currentSnapshot() const;
    // How many of the 512 layer ids have a known value.
    int knownRingCount() const;

    struct Capture {
        std::map<int, std::uint8_t> rings;
        std::map<int, bool> switchStates;
    };
    // The main layer's known values and shown switch states in the covered banks.
    Capture capture(const Banks& banks) const;

    // Reads the stored scenes once while the engine is made; the main Twister also takes over
    // an earlier version's single snapshot.
    void loadSnapshots();
    // Writes the list and the current scene (only an engine that drives hardware writes).
    void persistSnapshots();

    std::string snapshotsKey() const;
    std::string currentSnapshotKey() const;

  private:
    bool isMainTwister() const;
    LEDSnapshot* findSnapshot(const Uuid& id);
    void recallRing(const LEDSnapshot& scene, int slot, std::uint8_t value);
    void takeLegacySnapshot();
    double now2001() const;

    Uses uses_;
    Logger log_;
    Published<std::vector<LEDSnapshot>> snapshots_;
    Published<std::optional<Uuid>> currentSnapshotID_;
};

}  // namespace veldrin
