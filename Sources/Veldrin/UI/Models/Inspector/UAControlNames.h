#pragma once

#include <string>
#include <string_view>

namespace veldrin::UAControlNames {

// The name of a UA Console control made from its path alone, for when no catalogued channel
// lists the path: "FaderLevelTapered" "Fader", "sends/1/GainTapered" "Send 2",
// "effects/0/Power" "Plugin 1 On", any other path its last part.
std::string genericLabel(std::string_view controlPath);

}  // namespace veldrin::UAControlNames
