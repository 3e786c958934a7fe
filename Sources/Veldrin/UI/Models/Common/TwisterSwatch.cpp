#include "Veldrin/UI/Models/Common/TwisterSwatch.h"

namespace veldrin::TwisterSwatch {

Drawing drawing(std::optional<int> value, double size) {
    Drawing drawing;
    drawing.x = 1;
    drawing.y = 1;
    drawing.diameter = size - 2;
    if (!value) {
        drawing.strokeWidth = 1;
    } else if (*value == TwisterColorWheel::off) {
        drawing.fill = Drawing::Fill::black;
        drawing.strokeWidth = 0.5;
    } else {
        drawing.fill = Drawing::Fill::color;
        drawing.color = TwisterColorWheel::color(*value);
    }
    return drawing;
}

std::vector<MenuEntry> menu(std::optional<int> current) {
    std::vector<MenuEntry> entries;
    entries.push_back({"None", std::nullopt, !current.has_value()});
    entries.push_back({"Off", TwisterColorWheel::off, current == TwisterColorWheel::off});
    for (const auto& named : TwisterColorWheel::named) {
        entries.push_back({std::string(named.name), named.value, current == named.value});
    }
    return entries;
}

}  // namespace veldrin::TwisterSwatch
