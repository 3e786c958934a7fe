#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veldrin {

// One Live track as the script reports it. Levels are on a 0…1 scale; texts are Live's own.
struct AbletonLiveTrack {
    // One send of the track, in send order A, B, C …
    struct Send {
        double value = 0;
        std::string text;
        bool operator==(const Send&) const = default;
    };

    std::string name;
    std::optional<std::int64_t> color;  // 0xRRGGBB
    double volume = 0;
    std::string volumeText;
    double pan = 0.5;  // 0.5 is centre
    std::string panText;
    bool isMuted = false;
    bool isSoloed = false;
    std::optional<bool> isArmed;  // none: the track cannot be armed
    std::vector<Send> sends;

    bool operator==(const AbletonLiveTrack&) const = default;
};

// One device parameter as the script reports it.
struct AbletonLiveParameter {
    std::string name;
    double value = 0;  // 0…1
    std::string text;  // Live's display of the value
    bool isQuantized = false;

    bool operator==(const AbletonLiveParameter&) const = default;
};

}  // namespace veldrin
