#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "VeldrinCore/Drivers/ControlDisplay.h"
#include "VeldrinCore/Engine/KnobActivity.h"

namespace veldrin {

class ControlEngine;

// What the web pages are told of engines, as JSON: the list of controllers, one engine's
// shown bank (each control's label, value, on/off and second value, and the screen meters),
// one control's details and one activity. Names go out as text; pages never insert them as
// markup.
struct WebEngineView {
    static nlohmann::json engines(const std::vector<ControlEngine*>& engines);
    static nlohmann::json state(const ControlEngine& engine);
    static nlohmann::json control(const ControlEngine& engine, int slot);
    static nlohmann::json display(const ControlDisplay& display);
    static nlohmann::json activity(const ControlEngine& engine, const KnobActivity& activity);
};

}  // namespace veldrin
