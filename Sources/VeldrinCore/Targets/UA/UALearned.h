#pragma once

#include <cstdint>
#include <string>

namespace veldrin {

class UAMixerCatalog;
struct EncoderMapping;

// One control learned by moving it in UAD Console: the layer id being learned, the channel
// and its control (relative to the channel, as the channel's options name it), whether it is
// a switch, and whether a switch had already been learned in the same session.
struct UALearned {
    std::int64_t slot = 0;
    std::string channel;
    std::string control;
    bool isSwitch = false;
    bool keepsPush = false;

    bool operator==(const UALearned&) const = default;
};

// Writes a learned control into a UA Console mapping: a switch becomes the push (of the
// mapping's channel, or as a whole path of another channel); a turn becomes the turn, and a
// turn of another channel moves the mapping there, its push following along when the new
// channel offers it and it was not learned in this session. No other field changes.
void applyLearned(EncoderMapping& mapping, const UALearned& learned, const UAMixerCatalog& catalog);

}  // namespace veldrin
