#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Inspector/KnobRow.h"

namespace veldrin {

// The rows of a control set to OBS: what turning and pressing do there and which input,
// scene, source or filter they act on. Names are offered from what OBS reported; a row whose
// names are unknown is a text field instead.
class OBSKnobRows {
  public:
    static constexpr const char* kSettings = "OBS Settings…";
    static constexpr const char* kChoose = "Choose…";
    static constexpr const char* kNotInOBS = " (not in OBS)";
    static constexpr const char* kPlaceholder = "Name in OBS";
    static constexpr const char* kWheelHelp =
        "Turn to open a wheel of OBS's scenes (the one on air marked) and turn to one; stop "
        "turning, or press, to put it on air";
    static constexpr const char* kTurnHelp = "What turning the knob does in OBS";
    static constexpr const char* kToggleTitle = "Choose when you stop turning";
    static constexpr const char* kToggleHelp =
        "On: the highlighted scene goes on air a moment after the knob rests. Off: press the "
        "knob to choose.";
    static constexpr const char* kInputHelp = "The OBS audio input (or source) this knob works on";

    // What the rows read of the OBS client and its name catalogue.
    struct Names {
        bool isConnected = false;
        std::string summary;  // the connection state in words
        std::vector<std::string> scenes;
        std::vector<std::string> inputs;
        std::map<std::string, std::vector<std::string>> sceneItems;  // by scene
        std::map<std::string, std::vector<std::string>> filters;     // by source
    };

    OBSKnobRows(KnobRowsContext context, Names names);

    std::vector<KnobRow> rows() const;
    // Whether the input row shows.
    bool usesInput() const;

    // Sets the press; a different press than the stored one also empties the source or filter
    // it named. One write.
    static void setPress(ControlEngine& engine, std::int64_t id, OBSPush push);

    // A menu of `options` over one text field of the mapping ("Choose…" while it is empty, the
    // stored name marked when OBS no longer lists it), or a text field when no names are known.
    static KnobRow namePicker(const KnobRowsContext& context, std::string key, std::string title,
                              std::string EncoderMapping::*field,
                              const std::vector<std::string>& options);

  private:
    bool showsWheel() const;
    KnobRow turnRow() const;
    KnobRow toggleRow() const;
    KnobRow pressRow() const;

    KnobRowsContext context_;
    Names names_;
};

}  // namespace veldrin
