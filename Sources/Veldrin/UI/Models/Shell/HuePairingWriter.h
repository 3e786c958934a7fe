#pragma once

#include <optional>
#include <string>

#include "VeldrinCore/Targets/Hue/HueBridgeInfo.h"

namespace veldrin {

class ControlEngine;

// Writes a Hue pairing into the main engine's connection settings, from which the device
// manager copies it to every other engine.
struct HuePairingWriter {
    // Five configuration changes, one per field, in this order: host, application key, bridge
    // id, bridge name, certificate fingerprint (empty text when there is none).
    static void paired(ControlEngine& main, const HueBridgeInfo& bridge, const std::string& appKey,
                       const std::optional<std::string>& fingerprint);

    // A fingerprint learned while loading resources: written only when none is stored.
    static void learnedFingerprint(ControlEngine& main, const std::string& fingerprint);
};

}  // namespace veldrin
