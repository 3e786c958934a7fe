#include "Veldrin/UI/Models/Displays/WheelTheme.h"

#include "Veldrin/UI/Models/Settings/AppearancePreferences.h"

namespace veldrin::WheelThemes {
namespace {

using C = WheelPalette::Color;

// Field Kit: olive drab with a signal orange; Midnight: deep blue with ice; Graphite: greys
// with white; Neon: black with magenta and cyan; Daylight: paper with a blue accent.
constexpr std::array<WheelPalette, 5> kPalettes{{
    {C{46, 50, 38, 235}, C{120, 128, 96}, C{78, 84, 64}, C{226, 224, 206}, C{240, 128, 32},
     C{255, 255, 255}, C{250, 196, 64}, C{240, 128, 32}},
    {C{14, 22, 44, 235}, C{70, 96, 150}, C{30, 44, 80}, C{206, 222, 255}, C{96, 170, 255},
     C{8, 16, 36}, C{160, 230, 255}, C{96, 170, 255}},
    {C{40, 40, 42, 235}, C{110, 110, 114}, C{64, 64, 68}, C{228, 228, 230}, C{236, 236, 240},
     C{24, 24, 26}, C{170, 170, 176}, C{236, 236, 240}},
    {C{8, 6, 14, 240}, C{255, 40, 200}, C{30, 20, 44}, C{240, 230, 255}, C{255, 40, 200},
     C{255, 255, 255}, C{40, 240, 255}, C{40, 240, 255}},
    {C{246, 244, 238, 240}, C{190, 186, 176}, C{226, 222, 212}, C{40, 40, 44}, C{32, 110, 230},
     C{255, 255, 255}, C{230, 120, 20}, C{32, 110, 230}},
}};

}  // namespace

WheelTheme current(const KeyValueStore& defaults) {
    return AppearancePreferences::wheelTheme(defaults);
}

const WheelPalette& palette(WheelTheme theme) {
    return kPalettes.at(static_cast<std::size_t>(theme));
}

}  // namespace veldrin::WheelThemes
