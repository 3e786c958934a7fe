#include "VeldrinCore/Engine/ControlEngine.h"

#include <algorithm>
#include <utility>

#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"
#include "VeldrinCore/Engine/EngineActions.h"
#include "VeldrinCore/Engine/EngineActivity.h"
#include "VeldrinCore/Engine/EngineAppControls.h"
#include "VeldrinCore/Engine/EngineAutoMap.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineBlinking.h"
#include "VeldrinCore/Engine/EngineConfigChanges.h"
#include "VeldrinCore/Engine/EngineControlMoves.h"
#include "VeldrinCore/Engine/EngineEvents.h"
#include "VeldrinCore/Engine/EngineFeedback.h"
#include "VeldrinCore/Engine/EngineInstances.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Engine/EngineMeters.h"
#include "VeldrinCore/Engine/EngineMigrations.h"
#include "VeldrinCore/Engine/EnginePans.h"
#include "VeldrinCore/Engine/EnginePushes.h"
#include "VeldrinCore/Engine/EngineScenes.h"
#include "VeldrinCore/Engine/EngineSetups.h"
#include "VeldrinCore/Engine/EngineTargets.h"
#include "VeldrinCore/Engine/EngineTurns.h"
#include "VeldrinCore/Engine/EngineTwisterSettings.h"
#include "VeldrinCore/Engine/EngineWheels.h"
#include "VeldrinCore/Foundation/ClockSeededRandom.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Storage/ConfigurationStorage.h"

namespace veldrin {

namespace {

constexpr double kUIRefreshSeconds = 0.05;
constexpr const char* kMainTwisterSettingsKey = "VeldrinCore.twisterSettings.v1";

}  // namespace

ControlEngine::ControlEngine(std::unique_ptr<ControllerDriver> driver, bool connectsToHardware,
                             EngineServices services)
    : driver_(std::move(driver)),
      connectsToHardware_(connectsToHardware),
      services_(std::move(services)),
      lastMessage_(std::make_unique<LastMIDIMessage>()),
      targets_(std::make_unique<EngineTargets>(*this)),
      configChanges_(std::make_unique<EngineConfigChanges>(*this)),
      layers_(std::make_unique<EngineLayers>(*this)),
      activity_(std::make_unique<EngineActivity>(*this)),
      migrations_(std::make_unique<EngineMigrations>(*this)),
      feedback_(std::make_unique<EngineFeedback>(*this)),
      events_(std::make_unique<EngineEvents>(*this)),
      instances_(std::make_unique<EngineInstances>(*this)),
      turns_(std::make_unique<EngineTurns>(*this)),
      pushes_(std::make_unique<EnginePushes>(*this)),
      banks_(std::make_unique<EngineBanks>(*this)),
      scenes_(std::make_unique<EngineScenes>(*this)),
      setups_(std::make_unique<EngineSetups>(*this)),
      wheels_(std::make_unique<EngineWheels>(*this)),
      actions_(std::make_unique<EngineActions>(*this)),
      appControls_(std::make_unique<EngineAppControls>(*this)),
      blinking_(std::make_unique<EngineBlinking>(*this)),
      twisterSettings_(std::make_unique<EngineTwisterSettings>(*this)),
      autoMap_(std::make_unique<EngineAutoMap>(*this)),
      controlMoves_(std::make_unique<EngineControlMoves>(*this)),
      meters_(std::make_unique<EngineMeters>(*this)),
      pans_(std::make_unique<EnginePans>(*this)),
      lifetime_(std::make_shared<ControlEngine*>(this)) {
    if (!services_.random) {
        ownRandom_ = std::make_unique<ClockSeededRandom>(services_.clock);
        services_.random = ownRandom_.get();
    }
    construct();
}

ControlEngine::~ControlEngine() {
    // A change not yet written is not lost with the engine.
    configChanges_->flushSave();
    // The driver must not reach an engine that is gone.
    if (driver_ && driver_->host() == this) driver_->setHost(nullptr);
}

// Gesture actions, wheels and app controls reach the scenes and setups through these hooks.
void ControlEngine::connectSceneAndSetupActions() {
    auto& hooks = actions_->hooks();
    hooks.scenes = [this] {
        std::vector<SceneAndSetupActions::Entry> entries;
        for (const auto& scene : *scenes_->snapshots()) entries.push_back({scene.id, scene.name});
        return entries;
    };
    hooks.setups = [this] {
        std::vector<SceneAndSetupActions::Entry> entries;
        for (const auto& setup : *setups_->setupList()) entries.push_back({setup.id, setup.name});
        return entries;
    };
    hooks.currentScene = [this] { return *scenes_->currentSnapshotID(); };
    hooks.activeSetup = [this] { return setups_->activeSetupID(); };
    hooks.restoreSnapshot = [this](const Uuid& id) { scenes_->restoreSnapshot(id); };
    hooks.saveSnapshot = [this]() -> std::optional<SceneAndSetupActions::Entry> {
        const LEDSnapshot scene = scenes_->saveSnapshot(std::nullopt, {}, true);
        return SceneAndSetupActions::Entry{scene.id, scene.name};
    };
    hooks.switchToSetup = [this](const Uuid& id) { setups_->switchToSetup(id); };
}

void ControlEngine::construct() {
    connectSceneAndSetupActions();
    configChanges_->exchange(startingConfig());
    takeLayoutBankNames();
    if (connectsToHardware_) {
        migrations_->migratePushModeDefault();
        migrations_->migrateSecondControls();
    }
    feedback_->loadSnapshots();
    feedback_->loadSetups();
    if (layout().isTwister()) twisterSettings_->loadStored();
    driver_->setHost(this);
    configChanges_->setRecordsUndo(true);
    // What the start changed is stored at once, as the migrations store theirs.
    configChanges_->flushSave();
    if (!connectsToHardware_) return;
    targets_->rebuildTargets();
    feedback_->updateLiveBox();
    driver_->start();
    if (services_.startMidi) {
        if (auto failure = services_.startMidi()) midiError_ = *failure;
    }
}

AppConfig ControlEngine::startingConfig() {
    if (const AppConfig* given = std::exchange(services_.startingConfig, nullptr)) {
        AppConfig config = *given;
        // Held to what reading it back from storage would give.
        EngineConfigChanges::makeNumbersFinite(config);
        return config;
    }
    return ConfigurationStorage(services_.defaults, services_.secrets).load(layout().configKey);
}

// A controller whose stored bank names are all empty takes the names its model gives them.
void ControlEngine::takeLayoutBankNames() {
    const auto& layoutNames = layout().bankNames;
    if (!layoutNames) return;
    const auto& names = config().bankNames;
    if (!std::all_of(names.begin(), names.end(), [](const auto& n) { return n.empty(); })) return;
    for (std::size_t i = 0; i < layoutNames->size() && i < config().bankNames.size(); ++i) {
        modifyConfig([&](AppConfig& c) { c.bankNames[i] = (*layoutNames)[i]; });
    }
}

std::string ControlEngine::twisterSettingsKey() const {
    if (layout().instance == 1) return kMainTwisterSettingsKey;
    return layout().configKey + ".twisterSettings";
}

const AppConfig& ControlEngine::config() const {
    return *configChanges_->config();
}

const Published<AppConfig>& ControlEngine::publishedConfig() const {
    return configChanges_->config();
}

void ControlEngine::setConfig(AppConfig config) {
    EngineConfigChanges::makeNumbersFinite(config);
    const AppConfig old = configChanges_->exchange(std::move(config));
    configChanges_->handleChange(old);
}

bool ControlEngine::canUndo() const {
    return *configChanges_->canUndo();
}
bool ControlEngine::canRedo() const {
    return *configChanges_->canRedo();
}

bool ControlEngine::isShifted() const {
    return banks_->isShifted();
}

bool ControlEngine::isLEDTestEnabled() const {
    return *blinking_->ledTestEnabled();
}
void ControlEngine::setLEDTestEnabled(bool enabled) {
    blinking_->setLEDTestEnabled(enabled);
}

const Published<MIDIConnectionState>& ControlEngine::connection() const {
    return events_->connection();
}
bool ControlEngine::isConnected() const {
    return events_->connection()->isConnected();
}

void ControlEngine::undo() {
    configChanges_->undo();
}
void ControlEngine::redo() {
    configChanges_->redo();
}
std::optional<std::string> ControlEngine::undoActionName() const {
    return configChanges_->undoActionName();
}
std::optional<std::string> ControlEngine::redoActionName() const {
    return configChanges_->redoActionName();
}

int ControlEngine::activeID(int slot) const {
    return layers_->activeID(slot);
}
std::vector<EncoderMapping> ControlEngine::activeMappings() const {
    return layers_->activeMappings();
}

void ControlEngine::learnShiftButton() {
    learningButton_ = LearnableButton::shift;
}
void ControlEngine::learnMeterButton() {
    learningButton_ = LearnableButton::meter;
}
void ControlEngine::cancelLearningButton() {
    learningButton_ = std::nullopt;
}

std::unique_ptr<ControlEngine> ControlEngine::makeInstance(int n) const {
    return instances_->makeInstance(n);
}
std::optional<ControllerDriver::PortMatcher> ControlEngine::portMatches() const {
    return instances_->portMatches();
}
void ControlEngine::shareAppSettings(const AppConfig& config) {
    instances_->shareAppSettings(config);
}

std::optional<int> ControlEngine::openWheelID() const {
    return wheels_->openWheelID();
}

const std::optional<KnobActivity>& ControlEngine::activity() const {
    return activity_->activity();
}

const Published<std::optional<int>>& ControlEngine::touchedSlot() const {
    return turns_->touchedSlot();
}

const Published<std::optional<WheelState>>& ControlEngine::wheel() const {
    return wheels_->wheel();
}

void ControlEngine::stop() {
    configChanges_->flushSave();
    driver_->stop();
}

void ControlEngine::cancelPressRepeats() {
    pushes_->cancelPressRepeats();
}

void ControlEngine::touch(int slot, bool isOn) {
    events_->touch(slot, isOn);
}
void ControlEngine::touch(int slot, double value) {
    events_->touch(slot, value);
}
void ControlEngine::setWebControllerOpen(bool isOpen) {
    events_->setWebControllerOpen(isOpen);
}

void ControlEngine::readTwisterSettings() {
    twisterSettings_->readTwisterSettings();
}
std::vector<TwisterProblem> ControlEngine::twisterProblems() const {
    return twisterSettings_->twisterProblems();
}

void ControlEngine::controllerDidSend(const ControllerEvent& event) {
    events_->controllerDidSend(event);
}
ControlDisplay ControlEngine::controlDisplay(int slot) const {
    return events_->controlDisplay(slot);
}
bool ControlEngine::handleShiftButton(const ControllerButtonPress& press) {
    return events_->handleShiftButton(press);
}

void ControlEngine::setReturnSetupID(std::optional<Uuid> id) {
    setups_->setReturnSetupID(id);
}

void ControlEngine::setCurrentSnapshotID(std::optional<Uuid> id) {
    scenes_->setCurrentSnapshotID(id);
}

void ControlEngine::setUIVisible(bool visible) {
    const bool wasVisible = isUIVisible_;
    isUIVisible_ = visible;
    if (!wasVisible && visible && uiIsStale_) {
        uiIsStale_ = false;
        changed.notify();
    }
}

void ControlEngine::scheduleUIRefresh() {
    if (!isUIVisible_) {
        uiIsStale_ = true;
        return;
    }
    if (uiRefreshScheduled_) return;
    uiRefreshScheduled_ = true;
    uiRefreshTask_ = services_.scheduler.after(kUIRefreshSeconds, [this] {
        uiRefreshScheduled_ = false;
        changed.notify();
    });
}

}  // namespace veldrin
