#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Inspector/KnobRow.h"

namespace veldrin {

// The rows of a control set to MIDI Out: the channel, what turning sends and on which
// controller number, what pressing sends with which number, and whether a press toggles. An
// unset number shows the number the target will use; showing it writes nothing, and a choice
// stores its number even when it equals that default.
class MIDIKnobRows {
  public:
    static constexpr std::int64_t kLowest = 0;
    static constexpr std::int64_t kHighest = 127;
    static constexpr const char* kTurnHelp =
        "Absolute: the knob's level. Relative: a step at a time (1 right, 127 left), for an "
        "app's endless knobs such as browsing or jog.";
    static constexpr const char* kToggleTitle = "Press toggles on and off";
    static constexpr const char* kToggleHelp =
        "On: each press switches between on (127) and off (0). Off: on while held, as a button "
        "(the app can still light the LED).";

    explicit MIDIKnobRows(KnobRowsContext context);

    std::vector<KnobRow> rows() const;

    // One number with a stepper over 0 … 127. A number stored outside that range (written
    // elsewhere) shows as stored; a step from it lands on the nearest end of the range.
    static KnobRow numberField(std::string key, std::string title, std::int64_t shown,
                               std::function<void(std::int64_t)> store);

  private:
    KnobRow channelRow() const;

    KnobRowsContext context_;
};

}  // namespace veldrin
