#include "Veldrin/AppDelegate.h"

#include <QSysInfo>

#include "Veldrin/BuiltInModels.h"
#include "Veldrin/PlatformServices.h"
#include "Veldrin/UI/Models/AutomaticLabel.h"
#include "VeldrinCore/Storage/SettingsMigration.h"

namespace veldrin {

AppDelegate::AppDelegate(PlatformServices& services)
    : services_(services),
      descriptions_(fileSystem_, builtInDescriptionsFolder()),
      midi_(midiSystem_, services.scheduler(), services.clock(), fileSystem_),
      hueLights_(http_, services.scheduler(), services.clock()),
      targetFactory_(hueLights_) {
    // Before any engine reads the defaults.
    SettingsMigration::migrateIfNeeded(services_.defaults(), kAppIdentifier);
    startMidi();

    EngineServices engineServices{services_.scheduler(),
                                  services_.clock(),
                                  services_.defaults(),
                                  secrets_,
                                  targetFactory_,
                                  [this]() -> std::optional<std::string> {
                                      if (auto error = midi_.start()) return error->description();
                                      return std::nullopt;
                                  }};
    const TwisterDriverServices twister{midi_, services_.scheduler(), services_.clock(),
                                        services_.defaults()};
    devices_ = DeviceManager::make(builtInModels(twister, descriptions_.load()),
                                   std::move(engineServices), midi_);
    if (!devices_) {
        services_.logger().notice("No controller models in this build");
        return;
    }
    labelControls(*devices_->engines());
    startHueClient(devices_->main());
    enginesChanged_ = devices_->engines().changed.connect(
        [this](const std::vector<ControlEngine*>& engines) { labelControls(engines); });
}

// One Hue client for the whole app: it shows the stored bridge's lights, rooms and zones at
// once, and writes a new pairing (or a pin first learned) into the main engine's connection
// settings, which the device manager shares with every other engine.
void AppDelegate::startHueClient(ControlEngine& main) {
    hueClient_ = std::make_unique<HueBridgeClient>(HueBridgeClient::Dependencies{
        http_, serviceBrowser_, services_.scheduler(), services_.defaults(),
        QSysInfo::machineHostName().toStdString()});
    hueClient_->onPaired = [&main](const HueBridgeInfo& bridge, const std::string& appKey,
                                   const std::optional<std::string>& fingerprint) {
        main.modifyConfig([&](AppConfig& config) {
            config.network.hueBridgeHost = bridge.host;
            config.network.hueAppKey = appKey;
            config.network.hueBridgeID = bridge.id;
            config.network.hueBridgeName = bridge.name;
            config.network.hueCertFingerprint = fingerprint.value_or("");
        });
    };
    hueClient_->onLearnedFingerprint = [&main](const std::string& fingerprint) {
        if (!main.config().network.hueCertFingerprint.empty()) return;
        main.modifyConfig(
            [&](AppConfig& config) { config.network.hueCertFingerprint = fingerprint; });
    };
    hueClient_->loadResources(main.config().network, false);
}

// Every engine names its unnamed controls with the dashboard's automatic labels, so screens,
// the HUD and web pages show the same words.
void AppDelegate::labelControls(const std::vector<ControlEngine*>& engines) {
    for (ControlEngine* engine : engines) {
        if (engine->controlLabel()) continue;
        engine->setControlLabel([this, engine](const EncoderMapping& mapping) {
            return automaticLabel(mapping, labelSources_, engine);
        });
    }
}

AppDelegate::~AppDelegate() {
    if (!devices_) return;
    for (ControlEngine* engine : *devices_->engines()) engine->stop();
}

// The app runs on without MIDI devices when the sequencer cannot be opened; every engine
// keeps the same failure as its MIDI error.
void AppDelegate::startMidi() {
    if (auto error = midi_.start()) {
        services_.logger().error("MIDI is not available: {}", publicText(error->description()));
    }
}

}  // namespace veldrin
