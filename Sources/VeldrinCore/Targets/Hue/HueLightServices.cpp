#include "VeldrinCore/Targets/Hue/HueLightServices.h"

namespace veldrin {

std::string HueLightServices::bridgeKey(const NetworkSettings& settings) {
    // "|" can't occur in a valid host, key, fingerprint or bridge id.
    return settings.hueBridgeHost + "|" + settings.hueAppKey + "|" + settings.hueCertFingerprint +
           "|" + settings.hueBridgeID;
}

std::shared_ptr<HueBridgeQueue> HueLightServices::queue(const NetworkSettings& settings) {
    auto& queue = queues_[bridgeKey(settings)];
    if (!queue) queue = std::make_shared<HueBridgeQueue>(http_, scheduler_, clock_, settings);
    return queue;
}

std::shared_ptr<HueEventStream> HueLightServices::eventStream(const NetworkSettings& settings) {
    auto& stream = streams_[bridgeKey(settings)];
    if (!stream) stream = std::make_shared<HueEventStream>(http_, scheduler_, settings);
    return stream;
}

}  // namespace veldrin
