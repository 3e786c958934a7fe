#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Engine/AlertReportingTarget.h"
#include "VeldrinCore/Engine/ColorReportingTarget.h"
#include "VeldrinCore/Engine/ControlTarget.h"
#include "VeldrinCore/Engine/GestureCapableTarget.h"
#include "VeldrinCore/Engine/ModeReportingTarget.h"
#include "VeldrinCore/Engine/ValueTextReportingTarget.h"

namespace veldrin::test {

// A ControlTarget that records what the engine asks of it, in order, as readable lines, and
// lets a test make it report as a real target would.
//
// Lines ("-" stands for an absent value): "start", "stop", "encoderChanged 0.5",
// "pushChanged true", "recall 0.5 true", "recall - -".
// The `fire…` helpers call the callback the engine installed; they do nothing while it is
// unset, as a real target checks before calling.
class RecordingTarget : public virtual ControlTarget {
  public:
    const std::vector<std::string>& calls() const { return calls_; }
    std::vector<std::string> takeCalls();
    void clearCalls() { calls_.clear(); }
    bool isStarted() const { return started_ && !stopped_; }
    bool isStopped() const { return stopped_; }

    void start() override;
    void stop() override;
    void encoderChanged(double level) override;
    void pushChanged(bool isPressed) override;
    void recall(std::optional<double> value, std::optional<bool> isOn) override;

    void fireExternalChange(double level) const;
    void fireIndicator(bool isOn) const;
    void fireStatus(std::optional<TargetStatus> status) const;

  protected:
    void record(std::string line) { calls_.push_back(std::move(line)); }

  private:
    std::vector<std::string> calls_;
    bool started_ = false;
    bool stopped_ = false;
};

// Also reports a value text.
class RecordingValueTextTarget : public RecordingTarget, public ValueTextReportingTarget {
  public:
    void fireValueText(std::optional<std::string> text) const;
};

// Also reports alerts and silencing.
class RecordingAlertTarget : public RecordingTarget, public AlertReportingTarget {
  public:
    void fireAlert(bool isAlerting) const;
    void fireSilenced(bool isSilenced) const;
};

// Also reports a colour.
class RecordingColorTarget : public RecordingTarget, public ColorReportingTarget {
  public:
    void fireColor(std::optional<double> hue) const;
};

// Also reports why it is inactive.
class RecordingModeTarget : public RecordingTarget, public ModeReportingTarget {
  public:
    void fireInactive(std::optional<std::string> reason) const;
};

// Also takes the reset and toggle gestures. Records "resetToDefault" and "toggle <name>";
// `resetToDefault` answers `defaultLevel`; a toggle's completion waits until the test calls
// `completeToggle`.
class RecordingGestureTarget : public RecordingTarget, public GestureCapableTarget {
  public:
    std::optional<double> defaultLevel;

    std::optional<double> resetToDefault() override;
    void toggle(const std::string& name, std::function<void(bool)> completion) override;
    // Calls the oldest pending toggle's completion with `isOn`; false when none is pending.
    bool completeToggle(bool isOn);

  private:
    std::vector<std::function<void(bool)>> pendingToggles_;
};

// Every companion interface at once, for tests of the engine's wiring of all callbacks.
class RecordingReportingTarget : public RecordingTarget,
                                 public ValueTextReportingTarget,
                                 public AlertReportingTarget,
                                 public ColorReportingTarget,
                                 public ModeReportingTarget {
  public:
    void fireValueText(std::optional<std::string> text) const;
    void fireAlert(bool isAlerting) const;
    void fireSilenced(bool isSilenced) const;
    void fireColor(std::optional<double> hue) const;
    void fireInactive(std::optional<std::string> reason) const;
};

}  // namespace veldrin::test
