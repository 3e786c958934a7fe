#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Targets/Local/AudioOutputs.h"

namespace veldrin::test {

// Outputs set by the test; `setOutput` makes a listed output current.
class FakeAudioOutputs : public AudioOutputs {
  public:
    std::vector<Output> outputs(bool includingVirtual) const override {
        std::vector<Output> shown = devices;
        if (includingVirtual)
            shown.insert(shown.end(), virtualDevices.begin(), virtualDevices.end());
        return shown;
    }
    std::optional<std::string> currentOutputUID() const override { return current; }
    std::optional<std::string> setOutput(const std::string& uid) override {
        const auto all = outputs(true);
        const auto found =
            std::find_if(all.begin(), all.end(), [&](const Output& o) { return o.uid == uid; });
        if (found == all.end()) return std::nullopt;
        current = uid;
        return found->name;
    }

    std::vector<Output> devices;
    std::vector<Output> virtualDevices;
    std::optional<std::string> current;
};

}  // namespace veldrin::test
