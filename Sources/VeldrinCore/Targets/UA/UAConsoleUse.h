#pragma once

#include <vector>

namespace veldrin {

class ControlEngine;
class KeyValueStore;

namespace UAConsoleUse {

// Set once the user turned down the offer to map UA Console channels.
inline constexpr const char* kOfferDismissedKey = "Veldrin.uaMapOfferDismissed";

// Whether any engine maps a control to UA Console, on either layer.
bool usesUAConsole(const std::vector<ControlEngine*>& engines);

// The channel catalog is read at launch when a controller uses UA Console or the offer to map
// its channels still stands.
bool loadsCatalogAtLaunch(const std::vector<ControlEngine*>& engines,
                          const KeyValueStore& defaults);

}  // namespace UAConsoleUse

}  // namespace veldrin
