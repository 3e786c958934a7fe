#pragma once

#include "VeldrinCore/Engine/TargetFactory.h"
#include "VeldrinCore/Targets/Local/WheelTarget.h"

namespace veldrin {

class Scheduler;
class VirtualMIDIPort;

// Builds the MIDI out target of every mapping of kind `midi` on the app's virtual port and
// the wheel target of kind `wheel` (a wheel of OBS scenes counts itself in `obs`, the OBS
// client's users), and hands every other kind to `others`.
class MidiOutTargetFactory : public TargetFactory {
  public:
    using OBSUse = WheelTarget::ClientUse;

    MidiOutTargetFactory(VirtualMIDIPort& port, Scheduler& scheduler, OBSUse obs,
                         TargetFactory& others)
        : port_(port), scheduler_(scheduler), obs_(std::move(obs)), others_(others) {}

    std::shared_ptr<ControlTarget> makeTarget(const EncoderMapping& mapping,
                                              const AppConfig& config) override;

  private:
    VirtualMIDIPort& port_;
    Scheduler& scheduler_;
    OBSUse obs_;
    TargetFactory& others_;
};

}  // namespace veldrin
