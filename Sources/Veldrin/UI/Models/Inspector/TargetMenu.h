#pragma once

#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {

class ControlEngine;
class KeyValueStore;

// The Controls menu of a knob card: where the card names its control, a menu of the target
// kinds the control may take (or, for a locked control, no menu and a note on the lock).
struct TargetMenu {
    struct Row {
        TargetKind kind;
        std::string title;      // the short name (as on a pad when it is one) and the kind's mark
        bool isChecked;         // the current kind
        bool isEnabled = true;  // false for a kind this system can't run
        std::string help;       // why it is disabled; empty for an enabled row
        bool operator==(const Row&) const = default;
    };

    bool opens = true;          // false for a locked control
    bool showsChevron = false;  // the label row's chevron, shown while nothing is assigned
    std::string tooltip;
    std::vector<Row> rows;

    // The menu of `mapping`, whose card shows `displayedLabel`. `hiddenValue` is the stored
    // "targets.hidden"; `defaults` is read for "showInDevelopment".
    static TargetMenu make(const EncoderMapping& mapping, const std::string& displayedLabel,
                           const KeyValueStore& defaults,
                           const std::optional<std::string>& hiddenValue, bool isPad,
                           bool canPress);

    // Choosing a row: writes only the kind of the control's mapping (layer id `layerID`) into
    // the engine's configuration, as one change. What the engine does with the old kind's
    // settings on a kind change is the engine's rule.
    static void choose(ControlEngine& engine, std::int64_t layerID, TargetKind kind);
};

}  // namespace veldrin
