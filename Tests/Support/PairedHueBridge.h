#pragma once

#include "VeldrinCore/Model/NetworkSettings.h"

namespace veldrin::test {

// The settings of a Hue bridge that has been paired: its address, app key, id and the
// fingerprint of the certificate it showed at pairing.
inline NetworkSettings pairedHueBridge() {
    NetworkSettings settings;
    settings.hueBridgeHost = "10.0.0.2";
    settings.hueAppKey = "key1";
    settings.hueBridgeID = "001788fffe123456";
    settings.hueCertFingerprint = "f00d";
    return settings;
}

}  // namespace veldrin::test
