#pragma once

#include <optional>

namespace veldrin {

// What the engine knows of one followed UA Console channel's pan: the mixer's reports and
// the stereo model that the second control's steps keep.
struct PanState {
    struct Pair {
        double left = 0;
        double right = 0;
        bool operator==(const Pair&) const = default;
    };

    std::optional<double> left;   // "Pan", −1 full left … 1 full right
    std::optional<double> right;  // "Pan2", the second pan of a stereo channel
    bool isStereo = false;
    // The pair's centre and half its spread as the last step set them. The width is kept
    // whole when a side stops at the end of the range, so stepping back restores the pair.
    std::optional<double> position;
    std::optional<double> width;
    std::optional<Pair> sent;      // the pans the last step sent
    std::optional<double> sentAt;  // monotonic time of that step; none: the distant past

    bool operator==(const PanState&) const = default;
};

}  // namespace veldrin
