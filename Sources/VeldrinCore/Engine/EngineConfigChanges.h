#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Uuid.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Storage/ConfigurationEncoder.h"

namespace veldrin {

class Clock;
class ControllerDriver;
class EngineBanks;
class EngineLayers;
class EngineMeters;
class EnginePans;
class EnginePushes;
class EngineSetups;
class EngineTargets;
class EngineTurns;
class KeyValueStore;
class LayerFeedback;
class SecretStore;

// What follows every assignment of the configuration: undo recording, corrections, the layer
// re-check, feedback, saving and the target rebuild; and undo and redo themselves.
//
// Every change is saved at once, inside the assignment, so a crash right after an edit
// keeps it.
class EngineConfigChanges {
  public:
    // What a configuration change reaches and where the configuration is saved.
    struct Uses {
        EngineConfigSource& configSource;
        ControllerDriver& driver;
        const LayerFeedback& layerFeedback;
        EngineLayers& layers;
        EngineTurns& turns;
        EngineTargets& targets;
        EngineMeters& meters;
        EnginePans& pans;
        EnginePushes& pushes;
        EngineBanks& banks;
        EngineSetups& setups;
        const Clock& clock;
        KeyValueStore& defaults;
        SecretStore& secrets;
        bool connectsToHardware;
    };

    explicit EngineConfigChanges(Uses uses);

    // The current configuration. `exchange` stores a new one and announces it without the
    // change handling; the caller runs `handleChange` with the old one it gives back.
    const Published<AppConfig>& config() const { return config_; }
    AppConfig exchange(AppConfig config) { return config_.exchange(std::move(config)); }
    // Assigns through the engine without recording an undo step.
    void assignWithoutUndo(AppConfig config);

    const Published<bool>& canUndo() const { return canUndo_; }
    const Published<bool>& canRedo() const { return canRedo_; }
    std::size_t undoDepth() const { return undoStack_.size(); }
    std::size_t redoDepth() const { return redoStack_.size(); }
    // Off while the engine is made, so the start's own changes leave no undo step.
    bool recordsUndo() const { return recordsUndo_; }
    void setRecordsUndo(bool records) { recordsUndo_ = records; }

    // Runs after the new configuration is stored, with the one it replaced.
    void handleChange(const AppConfig& old);

    void undo();
    void redo();
    std::optional<std::string> undoActionName() const;
    std::optional<std::string> redoActionName() const;
    std::string changeName(const AppConfig& from, const AppConfig& to) const;

    // Replaces non-finite numbers the way storing and reading the configuration back would: a
    // NaN never equals itself, so left in place it would make every later assignment look
    // like a change. Gives whether anything was replaced.
    static bool makeNumbersFinite(AppConfig& config);

    // Saves the configuration under the layout's key.
    void save();

  private:
    void recordUndo(const AppConfig& old);
    void publishStacks();
    // Replaces non-finite numbers in the new configuration before it is compared.
    void clearStaleSettings(const AppConfig& old);
    void giveNewlyAssignedKnobsColors(const AppConfig& old);
    // Stores a corrected mapping without running the change handling again.
    void correct(const EncoderMapping& mapping);
    void recheckLayers(const AppConfig& old);
    void endStalePressState();
    void logChange(const AppConfig& old);
    void refreshHardware(const AppConfig& old);
    void applyHistory(bool undoing);

    Uses uses_;
    Logger log_;
    // Keeps every mapping's text between saves, so a save encodes only what changed.
    ConfigurationEncoder encoder_;
    Published<AppConfig> config_;
    std::vector<AppConfig> undoStack_;
    std::vector<AppConfig> redoStack_;
    // The active setup when each undo and redo step's configuration was current.
    std::vector<std::optional<Uuid>> undoSetupIDs_;
    std::vector<std::optional<Uuid>> redoSetupIDs_;
    Published<bool> canUndo_{false};
    Published<bool> canRedo_{false};
    bool recordsUndo_ = false;
    bool isAdjustingConfig_ = false;
    std::optional<double> lastChangeAt_;  // none: the distant past
};

}  // namespace veldrin
