#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Inspector/KnobRow.h"

namespace veldrin {

class AbletonLive;

// The rows of a control set to Ableton Live: what turning does (a parameter of the selected
// device, by number or by its place on the current page; a track's volume, pan or send; the
// master or cue volume), which parameter and track it acts on, and what pressing does. The
// menus name Live's parameters, pages and tracks as the Live link last reported them.
class LiveKnobRows {
  public:
    static constexpr const char* kNotConnected = "Ableton Live isn't connected";
    static constexpr const char* kSetup = "Setup…";
    // Places on a parameter page.
    static constexpr std::int64_t kPagePlaces = 8;
    // The parameter numbers offered at least, whatever Live reports.
    static constexpr std::int64_t kFewestParameters = 32;
    // Places in Live's box of tracks.
    static constexpr std::int64_t kBoxPlaces = 8;

    LiveKnobRows(KnobRowsContext context, const AbletonLive& live);

    std::vector<KnobRow> rows() const;

  private:
    KnobRow turnRow() const;
    KnobRow pageParameterRow() const;
    KnobRow parameterRow() const;
    KnobRow trackRow() const;
    KnobRow pressRow() const;
    MenuEntry parameterEntry(std::string title, std::int64_t number) const;

    KnobRowsContext context_;
    const AbletonLive& live_;
};

}  // namespace veldrin
