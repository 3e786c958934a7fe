#pragma once

#include <span>
#include <string_view>

#include "VeldrinCore/Midi/MIDIMessage.h"

namespace veldrin {

// A received message as drivers show it, "Ch 1 · CC 7 · 64", with the kind's word given by the
// driver. Written into `buffer` (cut at its end) so the receive path allocates nothing; the
// returned text points into `buffer`.
std::string_view describeMessage(const MIDIMessage& message, std::string_view kind,
                                 std::span<char> buffer);

}  // namespace veldrin
