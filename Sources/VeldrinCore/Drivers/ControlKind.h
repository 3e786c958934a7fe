#pragma once

#include <array>

#include "VeldrinCore/Foundation/EnumTable.h"

namespace veldrin {

// The kind of one control of a controller model.
enum class ControlKind {
    knobWithRing,  // an endless encoder with an LED ring; also any control outside a layout's list
    endlessKnob,   // an endless encoder without a ring
    fader,
    knob,  // an absolute potentiometer
    pad,
    litFader,  // a fader with a light
};

struct ControlKindEntry {
    ControlKind value;
    std::string_view raw;
    std::string_view label;
    bool picksUp;  // absolute: its physical position can differ from the target's value
    bool isFader;
};

template <>
struct EnumTable<ControlKind> {
    using K = ControlKind;
    static constexpr std::array<ControlKindEntry, 6> entries{{
        {K::knobWithRing, "knobWithRing", "Knob with ring", false, false},
        {K::endlessKnob, "endlessKnob", "Endless knob", false, false},
        {K::fader, "fader", "Fader", true, true},
        {K::knob, "knob", "Knob", true, false},
        {K::pad, "pad", "Pad", false, false},
        {K::litFader, "litFader", "Lit fader", false, true},
    }};
};
static_assert(isInDeclarationOrder<ControlKind>());

inline bool picksUp(ControlKind kind) {
    return enumEntry(kind).picksUp;
}
inline bool isFader(ControlKind kind) {
    return enumEntry(kind).isFader;
}

}  // namespace veldrin
