#pragma once

#include <optional>
#include <string>

#include "VeldrinCore/Foundation/Published.h"

namespace veldrin {

// The text of the last MIDI message an engine received. Kept in its own observable holder so
// that writing it on every message does not notify the engine's observers; a view showing the
// last message observes this instead. One per engine, for the engine's life.
class LastMIDIMessage {
  public:
    LastMIDIMessage() = default;
    LastMIDIMessage(const LastMIDIMessage&) = delete;
    LastMIDIMessage& operator=(const LastMIDIMessage&) = delete;

    Published<std::optional<std::string>> text;
};

}  // namespace veldrin
