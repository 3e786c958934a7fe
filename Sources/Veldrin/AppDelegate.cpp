#include "Veldrin/AppDelegate.h"

#include <QTimer>

#include "Platform/JsonFileStore.h"
#include "Veldrin/BuiltInModels.h"
#include "Veldrin/PlatformServices.h"
#include "VeldrinCore/Model/NetworkSettings.h"
#include "VeldrinCore/Storage/ConfigurationStorage.h"
#include "VeldrinCore/Storage/SettingsMigration.h"

namespace veldrin {

AppDelegate::AppDelegate(PlatformServices& services)
    : services_(services),
      midi_(midiSystem_, services.scheduler(), services.clock(), fileSystem_),
      keyringBound_(std::make_unique<QTimer>()) {
    // Before any engine reads the defaults.
    SettingsMigration::migrateIfNeeded(services_.defaults(), kAppIdentifier);
    startMidi();

    const TwisterDriverServices twister{midi_, services_.scheduler(), services_.clock(),
                                        services_.defaults()};
    models_ = builtInModels(twister);
    keyringBound_->setSingleShot(true);
    QObject::connect(keyringBound_.get(), &QTimer::timeout, [this] {
        services_.logger().notice(
            "The keyring hasn't answered yet; the controllers start without the secrets it "
            "holds");
        makeEngines();
    });
    keyringBound_->start(kKeyringStartupMilliseconds);
    secrets_.prefetch(startupSecretAccounts(models_), [this] { makeEngines(); });
}

AppDelegate::~AppDelegate() {
    if (!devices_) return;
    for (ControlEngine* engine : *devices_->engines()) engine->stop();
}

// The app runs on without MIDI devices when the sequencer cannot be opened; every engine
// keeps the same failure as its MIDI error.
void AppDelegate::startMidi() {
    if (auto error = midi_.start()) {
        midiFailure_ = error->description();
        services_.logger().error("MIDI is not available: {}", publicText(*midiFailure_));
    }
}

std::vector<std::string> AppDelegate::startupSecretAccounts(const ControllerModels& models) const {
    std::vector<std::string> accounts;
    for (const auto& secret : NetworkSettings::secretFields) {
        accounts.emplace_back(secret.account);  // stored before they were kept per key
        for (const auto& model : models) {
            if (auto driver = model.makeDriver()) {
                accounts.push_back(ConfigurationStorage::secretAccount(driver->layout().configKey,
                                                                       secret.account));
            }
        }
    }
    return accounts;
}

void AppDelegate::makeEngines() {
    keyringBound_->stop();
    if (enginesMade_) return;
    enginesMade_ = true;
    EngineServices engineServices{services_.scheduler(), services_.clock(), services_.defaults(),
                                  secrets_, targetFactory_,
                                  // MIDI was started once at launch; every engine is told how
                                  // that went rather than starting it again.
                                  [this] { return midiFailure_; }};
    engineServices.random = &random_;
    devices_ = DeviceManager::make(models_, std::move(engineServices), midi_);
    if (!devices_) services_.logger().notice("No controller models in this build");
    logSummary();
}

// One summary at start: the controllers and their devices, MIDI, and where things are kept.
void AppDelegate::logSummary() const {
    std::string controllers;
    if (devices_) {
        for (const ControlEngine* engine : *devices_->engines()) {
            if (!controllers.empty()) controllers += "; ";
            controllers +=
                engine->layout().deviceName + " (" + engine->state().connection->summary() + ")";
        }
    }
    const std::string secretsPlace = secrets_.backend() == KeychainSecretStore::Backend::file
                                         ? secrets_.filePath()
                                     : secrets_.backend() ? "the keyring"
                                                          : "the keyring (not answering yet)";
    services_.logger().notice(
        "Started: controllers: {}; MIDI: {}; settings: {}; data: {}; secrets: {}",
        publicText(controllers.empty() ? std::string("none") : controllers),
        publicText(midiFailure_ ? "not available (" + *midiFailure_ + ")" : std::string("running")),
        publicText(JsonFileStore::configFolder()), publicText(fileSystem_.appDataFolder()),
        publicText(secretsPlace));
}

}  // namespace veldrin
