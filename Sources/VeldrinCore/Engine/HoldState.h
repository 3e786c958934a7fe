#pragma once

#include <optional>

#include "VeldrinCore/Engine/EncoderFrames.h"

namespace veldrin {

// One control whose push is held while it takes part in hold gestures. A plain value: whoever
// changes a copy stores it back into the engine's map.
struct HoldState {
    double pressedAt = 0;   // when the press began, in monotonic clock seconds
    bool turned = false;    // the control was turned while held
    bool consumed = false;  // the long press fired; the release does nothing more
    // The press came while a single tap was still pending: the second press of a double press.
    bool isSecondPress = false;
    EncoderFrames frames{};         // the encoder's de-jitter frames, carried through the hold
    std::optional<double> value{};  // the exact level a fine push-turn works on; empty at the press
    bool shiftedLayer = false;      // the Shift preview shows the other layer

    bool operator==(const HoldState&) const = default;
};

}  // namespace veldrin
