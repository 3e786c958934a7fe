#include "Veldrin/UI/Models/Shell/NetworkSettingsFollower.h"

#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

NetworkSettingsFollower::NetworkSettingsFollower(const ControlEngine& main, Apply apply)
    : apply_(std::move(apply)), last_(main.config().network) {
    configChanged_ = main.publishedConfig().changed.connect([this](const AppConfig& config) {
        if (config.network == last_) return;
        last_ = config.network;
        apply_(last_);
    });
    apply_(last_);
}

}  // namespace veldrin
