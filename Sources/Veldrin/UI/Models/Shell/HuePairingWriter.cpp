#include "Veldrin/UI/Models/Shell/HuePairingWriter.h"

#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {
namespace {

void setNetworkField(ControlEngine& engine, std::string NetworkSettings::*field,
                     const std::string& value) {
    engine.modifyConfig([&](AppConfig& config) { config.network.*field = value; });
}

}  // namespace

void HuePairingWriter::paired(ControlEngine& main, const HueBridgeInfo& bridge,
                              const std::string& appKey,
                              const std::optional<std::string>& fingerprint) {
    setNetworkField(main, &NetworkSettings::hueBridgeHost, bridge.host);
    setNetworkField(main, &NetworkSettings::hueAppKey, appKey);
    setNetworkField(main, &NetworkSettings::hueBridgeID, bridge.id);
    setNetworkField(main, &NetworkSettings::hueBridgeName, bridge.name);
    setNetworkField(main, &NetworkSettings::hueCertFingerprint, fingerprint.value_or(""));
}

void HuePairingWriter::learnedFingerprint(ControlEngine& main, const std::string& fingerprint) {
    if (!main.config().network.hueCertFingerprint.empty()) return;
    setNetworkField(main, &NetworkSettings::hueCertFingerprint, fingerprint);
}

}  // namespace veldrin
