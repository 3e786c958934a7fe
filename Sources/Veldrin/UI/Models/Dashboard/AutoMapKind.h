#pragma once

#include <array>

#include "VeldrinCore/Foundation/EnumTable.h"

namespace veldrin {

// The Auto Map sheets, in the order they are offered; the raw values are stored.
enum class AutoMapKind { uaConsole, obs, hue, liveDevice, smartControls };

template <>
struct EnumTable<AutoMapKind> {
    static constexpr std::array<EnumEntry<AutoMapKind>, 5> entries{{
        {AutoMapKind::uaConsole, "uaConsole", "UA Console"},
        {AutoMapKind::obs, "obs", "OBS"},
        {AutoMapKind::hue, "hue", "Philips Hue"},
        {AutoMapKind::liveDevice, "liveDevice", "Live Device"},
        {AutoMapKind::smartControls, "smartControls", "Smart Controls"},
    }};
};

}  // namespace veldrin
