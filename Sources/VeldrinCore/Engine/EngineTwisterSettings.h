#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Drivers/Twister/TwisterProblem.h"
#include "VeldrinCore/Foundation/Published.h"

namespace veldrin {

class ControlEngine;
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
    explicit EngineTwisterSettings(ControlEngine& engine) : engine_(engine) {}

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

    ControlEngine& engine_;
    Published<std::shared_ptr<const TwisterSettings>> settings_;
    Published<TwisterReadState> readState_;
};

}  // namespace veldrin
