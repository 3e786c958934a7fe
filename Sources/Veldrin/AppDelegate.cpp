#include "Veldrin/AppDelegate.h"

#include "Veldrin/BuiltInModels.h"
#include "Veldrin/PlatformServices.h"
#include "Veldrin/UI/Models/AutomaticLabel.h"
#include "VeldrinCore/Storage/SettingsMigration.h"

namespace veldrin {

AppDelegate::AppDelegate(PlatformServices& services)
    : services_(services),
      descriptions_(fileSystem_, builtInDescriptionsFolder()),
      midi_(midiSystem_, services.scheduler(), services.clock(), fileSystem_) {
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
    enginesChanged_ = devices_->engines().changed.connect(
        [this](const std::vector<ControlEngine*>& engines) { labelControls(engines); });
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
