#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Drivers/Twister/TwisterProblem.h"

namespace veldrin {

class ControlEngine;
struct TwisterSettings;

// The Twister's own settings as the engine sees them: the reading's progress, the copy kept in
// the defaults, adopting what fits the configuration, and the driver's verdict on conflicts.
class EngineTwisterSettings {
  public:
    explicit EngineTwisterSettings(ControlEngine& engine) : engine_(engine) {}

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
};

}  // namespace veldrin
