#pragma once

#include <array>
#include <cstdint>

#include "VeldrinCore/Foundation/EnumTable.h"

namespace veldrin {

class KeyValueStore;

// The on-screen wheel's colour themes, stored as text under "wheelTheme".
enum class WheelTheme { fieldKit, midnight, graphite, neon, daylight };

template <>
struct EnumTable<WheelTheme> {
    static constexpr std::array<EnumEntry<WheelTheme>, 5> entries{{
        {WheelTheme::fieldKit, "fieldKit", "Field Kit"},
        {WheelTheme::midnight, "midnight", "Midnight"},
        {WheelTheme::graphite, "graphite", "Graphite"},
        {WheelTheme::neon, "neon", "Neon"},
        {WheelTheme::daylight, "daylight", "Daylight"},
    }};
};
static_assert(isInDeclarationOrder<WheelTheme>());

// The colours a theme draws the wheel with, as 8-bit RGBA.
struct WheelPalette {
    struct Color {
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
        std::uint8_t alpha = 255;
        bool operator==(const Color&) const = default;
    };
    Color face;          // the dial's disc
    Color rim;           // its outline
    Color item;          // an item's spot
    Color text;          // titles
    Color selected;      // the selected item's spot
    Color selectedText;  // the selected item's title
    Color current;       // the mark of the current item
    Color pause;         // the arc of the choosing pause
    bool operator==(const WheelPalette&) const = default;
};

namespace WheelThemes {

// The stored theme; a missing or unknown text gives `fieldKit`.
WheelTheme current(const KeyValueStore& defaults);

const WheelPalette& palette(WheelTheme theme);

}  // namespace WheelThemes

}  // namespace veldrin
