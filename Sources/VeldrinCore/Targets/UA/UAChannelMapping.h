#pragma once

#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Targets/UA/UAChannel.h"

namespace veldrin {

// A request to map UA Console channels onto a bank, one channel per control from `startKnob`.
struct UAChannelMapping {
    std::vector<UAChannel> channels;  // in the order they go onto the controls
    int bank = 0;
    int startKnob = 0;
    std::string turn;  // a control name ("FaderLevelTapered") or a send path ("sends/…")
    std::string push;
    std::optional<std::string> shiftTurn;  // none: the Shift layer turns nothing
    bool operator==(const UAChannelMapping&) const = default;
};

}  // namespace veldrin
