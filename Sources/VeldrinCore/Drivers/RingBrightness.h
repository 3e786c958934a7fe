#pragma once

#include <array>
#include <string_view>

#include "VeldrinCore/Foundation/EnumTable.h"

namespace veldrin {

// How bright a control's ring is drawn. The engine picks the level; each driver maps it to
// what its hardware can show.
enum class RingBrightness {
    normal,  // the configured ring brightness
    dimmed,  // about a third of the configured brightness
    dark,    // the device's lowest ring brightness
};

template <>
struct EnumTable<RingBrightness> {
    using B = RingBrightness;
    static constexpr std::array<EnumEntry<RingBrightness>, 3> entries{{
        {B::normal, "normal", "Normal"},
        {B::dimmed, "dimmed", "Dimmed"},
        {B::dark, "dark", "Dark"},
    }};
};
static_assert(isInDeclarationOrder<RingBrightness>());

}  // namespace veldrin
