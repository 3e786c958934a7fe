#pragma once

#include <optional>
#include <string>
#include <vector>

namespace veldrin {

// The sound server's output devices and the default one.
class AudioOutputs {
  public:
    struct Output {
        std::string uid;
        std::string name;
        bool operator==(const Output&) const = default;
    };

    virtual ~AudioOutputs() = default;

    // The outputs in the sound server's order; virtual ones (null sinks, loopbacks) only when
    // asked for.
    virtual std::vector<Output> outputs(bool includingVirtual) const = 0;
    // The UID of the default output; none when it cannot be read.
    virtual std::optional<std::string> currentOutputUID() const = 0;
    // Makes the output with this UID the default and gives its name; none when there is no
    // such output or it cannot be made the default.
    virtual std::optional<std::string> setOutput(const std::string& uid) = 0;
};

}  // namespace veldrin
