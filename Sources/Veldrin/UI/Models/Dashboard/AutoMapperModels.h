#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "VeldrinCore/Engine/EngineAutoMap.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Model/TargetOptions.h"

namespace veldrin {

// What each Auto Map page remembers while its window lives, so that reopening the popover
// finds the choices as they were left. A fresh window starts with nothing left out.

// UA Console: every catalogued channel from the bank's first control, turning the fader and
// muting on a press, with nothing on the Shift layer.
struct UAMapperModel {
    Published<std::set<std::string>> skipped;  // paths of channels left out
    Published<int> startKnob{0};
    Published<std::string> turn{EngineAutoMap::kFallbackUATurn};
    Published<std::string> push{"Mute"};
    Published<std::optional<std::string>> shiftTurn;
};

// Philips Hue: the lights, rooms and zones chosen (by the id a mapping stores) and the controls
// each gets. No controls chosen means brightness alone.
struct HueMapperModel {
    Published<std::set<std::string>> chosen;
    Published<std::vector<HueControl>> controls;
};

// OBS: the scenes left out, by name.
struct OBSMapperModel {
    Published<std::set<std::string>> skipped;
};

}  // namespace veldrin
