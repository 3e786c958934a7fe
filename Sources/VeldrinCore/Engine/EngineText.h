#pragma once

#include <string>
#include <string_view>

// Short texts and symbol names the engine shows in activity reports, on wheels and on the
// printed cheat sheet. Pure functions of their arguments.
namespace veldrin {

// The text shown after a press toggled a console control with path `parameter` and display
// label `label`: "Muted"/"Unmuted" for a mute; for a bypass whose label ends in " Off", the
// label's stem with " Off" (bypass on) or " On"; otherwise the label and "On" or "Off".
std::string toggleText(std::string_view parameter, std::string_view label, bool isOn);

// The symbol name for an audio output device, chosen from words in its lower-cased name;
// "hifispeaker.fill" when none matches.
std::string outputIcon(std::string_view name);

// A step amount as "Up 5%" or "Down 10%": the direction, then the magnitude in whole percent.
// Zero reads "Down 0%".
std::string stepText(double step);

}  // namespace veldrin
