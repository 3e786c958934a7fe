#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

// Where per-app meters record from: the sound server's playback streams and monitors of its
// default output. A recording keeps the peaks of what it hears; the meter takes them on the
// main loop.
class MeterTaps {
  public:
    // One running recording.
    class Recording {
      public:
        virtual ~Recording() = default;
        // The left and right peaks (0…1, linear) since the last call; both are reset to 0.
        virtual std::pair<float, float> takePeaks() = 0;
        // How many blocks of audio arrived so far; it moves while the recording runs.
        virtual std::uint64_t blocks() const = 0;
    };

    virtual ~MeterTaps() = default;

    // The playback streams of the applications whose id starts with `prefix`, sorted.
    virtual std::vector<std::uint32_t> streams(const std::string& prefix) = 0;
    // The id of the default output; none when there is none.
    virtual std::optional<std::string> defaultOutput() = 0;
    // Records the whole output (`streams` none) or only those playback streams, on `output`.
    // Null when the recording cannot be made (the reason is logged).
    virtual std::unique_ptr<Recording> record(
        const std::string& output, const std::optional<std::vector<std::uint32_t>>& streams) = 0;

    // The list of playback streams or the default output changed.
    Signal<> changed;
};

}  // namespace veldrin
