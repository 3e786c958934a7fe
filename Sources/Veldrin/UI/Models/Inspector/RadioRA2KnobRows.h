#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Inspector/KnobRow.h"
#include "VeldrinCore/Targets/RadioRA2/RadioRA2.h"

namespace veldrin {

// The rows of a control set to RadioRA 2: a light or shade output of the repeater's project,
// grouped by area, or a keypad button, grouped by keypad.
class RadioRA2KnobRows {
  public:
    static constexpr const char* kSettings = "RadioRA 2 Settings…";
    static constexpr const char* kConnecting = "Connecting to RadioRA 2…";
    static constexpr const char* kChoose = "Choose…";
    static constexpr const char* kNoArea = "No area";
    static constexpr const char* kLightHelp =
        "Turning sets its level; pressing turns it off, or back on where it was";
    static constexpr const char* kButtonHelp =
        "Pressing the knob presses the keypad button (its scene, its shades…); the switch LED "
        "follows the button's LED";

    // What the rows read of the repeater client.
    struct Catalog {
        RadioRA2::State state;
        std::vector<RadioRA2::Output> outputs;
        std::vector<RadioRA2::Button> buttons;
    };

    RadioRA2KnobRows(KnobRowsContext context, Catalog catalog);

    std::vector<KnobRow> rows() const;

    // A light or shade (false) or a keypad button (true); choosing the other kind forgets the
    // chosen output or keypad, choosing the same one changes nothing. One write.
    static void setDrivesButton(ControlEngine& engine, std::int64_t id, bool button);
    // A button's id text ("12:3"): its keypad and component numbers. A text that is not two
    // whole numbers writes nothing.
    static void chooseButton(ControlEngine& engine, std::int64_t id, const std::string& value);
    static std::optional<std::pair<std::int64_t, std::int64_t>> buttonNumbers(
        const std::string& value);

  private:
    KnobRow controlsRow() const;
    KnobRow lightRow() const;
    KnobRow buttonRow() const;

    KnobRowsContext context_;
    Catalog catalog_;
};

}  // namespace veldrin
