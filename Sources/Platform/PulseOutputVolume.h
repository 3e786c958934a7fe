#pragma once

#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Targets/Local/OutputVolume.h"

namespace veldrin {

class PulseAudioClient;

// The default sink's volume and mute at the sound server.
class PulseOutputVolume : public OutputVolume {
  public:
    explicit PulseOutputVolume(PulseAudioClient& client);

    std::optional<Device> defaultOutput() override;
    void write(const std::string& device, std::optional<bool> mute, std::optional<double> volume,
               std::function<void(int status)> done) override;
    void read(const std::string& device, std::function<void(std::optional<State>)> done) override;

  private:
    PulseAudioClient& client_;
    Connection defaultChanged_;
    Connection sinkChanged_;
};

}  // namespace veldrin
