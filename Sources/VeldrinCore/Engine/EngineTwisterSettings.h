#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "VeldrinCore/Drivers/Twister/TwisterProblem.h"
#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {

class ControllerDriver;
class EngineLayers;
class KeyValueStore;
struct TwisterSettings;

// The Twister's own settings as the engine sees them: the reading's progress, the copy kept in
// the defaults, adopting what fits the configuration, and the driver's verdict on conflicts.
// Progress of reading the Twister's own settings.
struct TwisterReadState {
    enum class Phase { idle, reading, failed };
    Phase phase = Phase::idle;
    std::string failure;  // the reason, when failed
    bool operator==(const TwisterReadState&) const = default;
};

class EngineTwisterSettings {
  public:
    // Where the settings are kept and what they change. Storing the settings' corrections in
    // the configuration and lighting the LEDs belong to parts above this one.
    struct Uses {
        EngineConfigSource& configSource;
        ControllerDriver& driver;
        EngineLayers& layers;
        const Published<bool>& ledTestEnabled;
        bool connectsToHardware;
        KeyValueStore& defaults;
        // The key the settings are stored under.
        std::string settingsKey;
        std::function<void(const EncoderMapping&)> sendIndicator;
        // Assigns a configuration that leaves no undo step.
        std::function<void(AppConfig)> assignWithoutUndo;
    };

    explicit EngineTwisterSettings(Uses uses) : uses_(std::move(uses)) {}

    // The settings last read (or kept from an earlier reading); null before any.
    const Published<std::shared_ptr<const TwisterSettings>>& settings() const { return settings_; }
    const Published<TwisterReadState>& readState() const { return readState_; }
    // Takes the copy kept in the defaults, once while the engine is made.
    void loadStored();

    // Asks the controller for its settings; only an engine that drives hardware asks.
    void readTwisterSettings();
    // Where the device and the configuration disagree; empty before any reading.
    std::vector<TwisterProblem> twisterProblems() const;

    // The driver's reports of a reading.
    void readStarted();
    void readFailed(const std::string& reason);
    void read(const std::shared_ptr<const TwisterSettings>& settings, int missing);

  private:
    void applyTwisterSettings(const TwisterSettings& settings);

    Uses uses_;
    Published<std::shared_ptr<const TwisterSettings>> settings_;
    Published<TwisterReadState> readState_;
};

}  // namespace veldrin
