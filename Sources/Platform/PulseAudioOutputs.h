#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Targets/Local/AudioOutputs.h"

namespace veldrin {

class PulseAudioClient;

// The sound server's sinks as audio outputs: a sink's name is its UID and its description its
// name. Every call asks the server afresh.
class PulseAudioOutputs : public AudioOutputs {
  public:
    explicit PulseAudioOutputs(PulseAudioClient& client) : client_(client) {}

    std::vector<Output> outputs(bool includingVirtual) const override;
    std::optional<std::string> currentOutputUID() const override;
    std::optional<std::string> setOutput(const std::string& uid) override;

    // Whether a sink is a virtual one (a null sink, a combination, a loopback or filter), by
    // its properties and whether the server marks it as hardware.
    static bool isVirtual(const std::map<std::string, std::string>& properties, bool isHardware);

  private:
    PulseAudioClient& client_;
};

}  // namespace veldrin
