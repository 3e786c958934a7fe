#include "Veldrin/AppDelegate.h"

#include "Veldrin/BuiltInModels.h"
#include "Veldrin/PlatformServices.h"
#include "VeldrinCore/Storage/SettingsMigration.h"

namespace veldrin {

AppDelegate::AppDelegate(PlatformServices& services)
    : services_(services),
      midi_(midiSystem_, services.scheduler(), services.clock(), fileSystem_),
      localTargets_(services.scheduler(), services.clock(), services.shortcuts(), services.keys(),
                    targetFactory_) {
    // Before any engine reads the defaults.
    SettingsMigration::migrateIfNeeded(services_.defaults(), kAppIdentifier);
    startMidi();

    EngineServices engineServices{services_.scheduler(),
                                  services_.clock(),
                                  services_.defaults(),
                                  secrets_,
                                  localTargets_,
                                  [this]() -> std::optional<std::string> {
                                      if (auto error = midi_.start()) return error->description();
                                      return std::nullopt;
                                  }};
    engineServices.shortcuts = &services_.shortcuts();
    engineServices.keys = &services_.keys();
    engineServices.appSwitcher = &services_.appSwitcher();
    engineServices.workspace = &services_.workspace();
    const TwisterDriverServices twister{midi_, services_.scheduler(), services_.clock(),
                                        services_.defaults()};
    devices_ = DeviceManager::make(builtInModels(twister), std::move(engineServices), midi_);
    if (!devices_) services_.logger().notice("No controller models in this build");
}

AppDelegate::~AppDelegate() {
    // Never leave Alt held down by an open switcher.
    services_.appSwitcher().close(false);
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
