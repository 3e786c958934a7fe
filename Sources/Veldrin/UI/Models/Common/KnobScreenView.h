#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Common/DrawingMarks.h"

namespace veldrin {

// A control's small screen: its name, its value text, a value bar and, when there is one, a
// meter bar coloured from green to red.
struct KnobScreenView {
    std::string name;
    std::optional<std::string> text;
    std::optional<double> value;  // 0…1; none: the value bar shows only its track
    DrawColor color = DrawColor::accent();
    bool isOn = true;
    std::optional<double> meter;
    bool operator==(const KnobScreenView&) const = default;

    // The text under the name: `text`, else the value as a whole percentage ("50%"), else
    // nothing.
    std::string valueText() const;
    // Green up to 0.55, through yellow to red at 1.0 and above.
    static DrawColor meterColor(double meter);
    static double meterHueDegrees(double meter);

    struct Bar {
        Mark track;
        Mark fill;  // at opacity 0 without a value
    };
    struct Drawing {
        Mark background;
        Mark border;
        TextMark name;
        TextMark value;
        Bar valueBar;
        std::optional<Bar> meterBar;
        std::vector<Mark> marks() const;
    };
    Drawing drawing(double width, double height) const;
};

}  // namespace veldrin
