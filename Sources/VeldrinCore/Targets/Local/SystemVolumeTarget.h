#pragma once

#include <memory>
#include <optional>
#include <string>

#include "VeldrinCore/Engine/ControlTarget.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Targets/Local/OutputVolume.h"

namespace veldrin {

// The system's output volume: a turn sets the default output's volume, a press toggles its
// mute, and the ring and switch LED follow the device, including changes made elsewhere and a
// change of the default output. Writes are coalesced: one write or read at a time, and every
// turn that arrives meanwhile collapses into the newest value.
class SystemVolumeTarget : public ControlTarget {
  public:
    explicit SystemVolumeTarget(OutputVolume& volume);
    ~SystemVolumeTarget() override;

    void start() override;
    void stop() override;
    void encoderChanged(double level) override;
    void pushChanged(bool isPressed) override;
    // A stored level is written without unmuting; a stored on state means muted.
    void recall(std::optional<double> value, std::optional<bool> isOn) override;

  private:
    void attach();
    void detach();
    void requestRead();
    void kick();
    void drain();
    void readIfRequested(const std::string& device, bool readRequested);
    void apply(const OutputVolume::State& state);
    void report(std::optional<TargetStatus> status);

    OutputVolume& volume_;
    std::string device_;  // empty while no device is attached
    std::optional<bool> isMuted_;
    Connection defaultChanged_;
    Connection deviceChanged_;

    std::optional<double> pendingVolume_;
    std::optional<bool> pendingMute_;
    bool readRequested_ = false;
    bool isDraining_ = false;
    // Completions hold this weakly, so a result that arrives after the target is gone does
    // nothing.
    std::shared_ptr<SystemVolumeTarget*> lifetime_;
};

}  // namespace veldrin
