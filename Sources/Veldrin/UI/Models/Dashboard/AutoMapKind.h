#pragma once

#include <array>

#include "VeldrinCore/Foundation/EnumTable.h"

namespace veldrin {

// The Auto Map sheets, in the order the kind picker offers them; the raw values are stored
// ("autoMap.last") and the labels name the picker's choices.
enum class AutoMapKind { uaConsole, obs, hue, liveDevice, smartControls };

template <>
struct EnumTable<AutoMapKind> {
    static constexpr std::array<EnumEntry<AutoMapKind>, 5> entries{{
        {AutoMapKind::uaConsole, "uaConsole", "UA Console"},
        {AutoMapKind::obs, "obs", "OBS Scenes"},
        {AutoMapKind::hue, "hue", "Hue Lights"},
        {AutoMapKind::liveDevice, "liveDevice", "Live Device"},
        {AutoMapKind::smartControls, "smartControls", "Smart Controls"},
    }};
};

}  // namespace veldrin
