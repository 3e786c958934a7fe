#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Inspector/KnobRow.h"

namespace veldrin {

// The rows of a control set to a DAW track, reached through the Mackie Control emulation: which
// of the emulated units' tracks it works on, what turning does there (nothing, the fader or
// the V-Pot) and what pressing does (a button of the track, or a main-unit button that moves
// the tracks, sets what the V-Pots control, or moves the cursor).
class DAWKnobRows {
  public:
    static constexpr const char* kNotConnected = "The DAW isn't connected";
    static constexpr const char* kSetup = "Setup…";
    static constexpr const char* kPressHelp =
        "What pressing does to the track, moving the tracks along, or what every track's V-Pot "
        "controls (lit while it's on)";

    // What the rows read of the emulation.
    struct Emulation {
        bool isOnline = false;
        std::int64_t trackCount = 8;
        std::int64_t extenderCount = 0;
        // The strip name the DAW last sent for a track (from 1); empty when none.
        std::function<std::string(std::int64_t track)> name;
    };

    DAWKnobRows(KnobRowsContext context, Emulation emulation);

    std::vector<KnobRow> rows() const;
    // The Track row stands while the press acts on the track, or the turn does.
    bool showsTrack() const;

    // Sets the turn; a knob that becomes a V-Pot knob while its press mutes the track presses
    // its V-Pot instead. One write.
    static void setTurn(ControlEngine& engine, std::int64_t id, DAWTurn turn);

  private:
    KnobRow trackRow() const;
    KnobRow turnRow() const;
    KnobRow pressRow() const;
    std::string trackHelp() const;

    KnobRowsContext context_;
    Emulation emulation_;
};

}  // namespace veldrin
