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
#include "VeldrinCore/Engine/ResolvedServices.h"
#include "VeldrinCore/Engine/UIRefresh.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Storage/ConfigurationStorage.h"

namespace veldrin {

namespace {

constexpr const char* kMainTwisterSettingsKey = "VeldrinCore.twisterSettings.v1";

}  // namespace

ControlEngine::ControlEngine(std::unique_ptr<ControllerDriver> driver, bool connectsToHardware,
                             EngineServices services)
    : driver_(std::move(driver)),
      connectsToHardware_(connectsToHardware),
      services_(std::move(services)),
      resolved_(std::make_unique<ResolvedServices>(services_)),
      uiRefresh_(std::make_unique<UIRefresh>(services_.scheduler, changed)),
      lastMessage_(std::make_unique<LastMIDIMessage>()),
      lifetime_(std::make_shared<ControlEngine*>(this)) {
    makeLowerParts();
    makeUpperParts();
    construct();
}

// The parts that others read, each made after the parts it uses. A call from a part to one
// made later goes through a hook that reaches that part once it exists.
void ControlEngine::makeLowerParts() {
    auto& driver = *driver_;
    auto& ui = *uiRefresh_;
    const EngineLifetime life = lifetime_;
    activity_ = std::make_unique<EngineActivity>(EngineActivity::Uses{
        .configSource = *this,
        .driver = driver,
        .activityChanges = activityChanges,
        .shownBank = [this] { return banks_->shownBank(); },
    });
    layers_ = std::make_unique<EngineLayers>(EngineLayers::Uses{
        .configSource = *this,
        .driver = driver,
        .layerFeedback = layerFeedback_,
        .uiRefresh = ui,
        .ledTestEnabled = ledTestEnabled_,
        .defaults = services_.defaults,
    });
    targets_ = std::make_unique<EngineTargets>(EngineTargets::Uses{
        .configSource = *this,
        .driver = driver,
        .layerFeedback = layerFeedback_,
        .layers = *layers_,
        .uiRefresh = ui,
        .changed = changed,
        .ledTestEnabled = ledTestEnabled_,
        .lifetime = life,
        .scheduler = services_.scheduler,
        .targetFactory = services_.targetFactory,
        .valueChanged = [this](int id, double level) { feedback_->targetDidChange(id, level); },
        .indicatorChanged = [this](int id,
                                   bool isOn) { feedback_->targetIndicatorDidChange(id, isOn); },
        .colorChanged =
            [this](int id, std::optional<double> hue) { feedback_->targetColorDidChange(id, hue); },
        .alertChanged = [this](int id, bool alert) { feedback_->targetAlertDidChange(id, alert); },
        .silencedChanged =
            [this](int id, bool silenced) { feedback_->targetSilencedDidChange(id, silenced); },
        .inactiveChanged =
            [this](int id, std::optional<std::string> reason) {
                feedback_->targetInactiveDidChange(id, std::move(reason));
            },
        .sendIndicator = [this](const EncoderMapping& m) { feedback_->sendIndicator(m); },
        .showAppControls = [this] { feedback_->showAppControls(); },
        .updateBlinkTimer = [this] { blinking_->updateBlinkTimer(); },
        .secondValue = [this](int slot) { return pans_->secondValue(slot); },
    });
    actions_ = std::make_unique<EngineActions>(EngineActions::Uses{
        .configSource = *this,
        .driver = driver,
        .layerFeedback = layerFeedback_,
        .layers = *layers_,
        .targets = *targets_,
        .activity = *activity_,
        .uiRefresh = ui,
        .clock = services_.clock,
        .lifetime = life,
        .shortcuts = resolved_->shortcuts(),
        .workspace = resolved_->workspace(),
        .keys = resolved_->keys(),
        .hasKeys = resolved_->hasKeys(),
        .audioOutputs = resolved_->audioOutputs(),
        .obsScenes = resolved_->obsScenes(),
        .setShifted = [this](bool on) { banks_->setShifted(on); },
    });
    wheels_ = std::make_unique<EngineWheels>(EngineWheels::Uses{
        .configSource = *this,
        .layers = *layers_,
        .actions = *actions_,
        .scheduler = services_.scheduler,
        .clock = services_.clock,
        .appSwitcher = resolved_->appSwitcher(),
        .workspace = resolved_->workspace(),
        .audioOutputs = resolved_->audioOutputs(),
        .obsScenes = resolved_->obsScenes(),
    });
    meters_ = std::make_unique<EngineMeters>(EngineMeters::Uses{
        .configSource = *this,
        .driver = driver,
        .layerFeedback = layerFeedback_,
        .layers = *layers_,
        .uiRefresh = ui,
        .ledTestEnabled = ledTestEnabled_,
        .connection = connection_,
        .connectsToHardware = connectsToHardware_,
        .defaults = services_.defaults,
        .lifetime = life,
        .services = services_,
        .boxRequester = this,
        .isMeterView = [this] { return banks_->isMeterView(); },
        .shownBank = [this] { return banks_->shownBank(); },
        .settle = [this](int slot,
                         EncoderFrames frames) { turns_->settle(slot, std::move(frames)); },
        .scheduleSync = [this](int slot) { turns_->scheduleSync(slot); },
    });
    pans_ = std::make_unique<EnginePans>(EnginePans::Uses{
        .configSource = *this,
        .driver = driver,
        .layerFeedback = layerFeedback_,
        .layers = *layers_,
        .connection = connection_,
        .connectsToHardware = connectsToHardware_,
        .clock = services_.clock,
        .lifetime = life,
        .services = services_,
        .shownBank = [this] { return banks_->shownBank(); },
        .markTouched = [this](int slot) { turns_->markTouched(slot); },
        .step = [this](int layer, double delta) { turns_->step(layer, delta); },
    });
    turns_ = std::make_unique<EngineTurns>(EngineTurns::Uses{
        .configSource = *this,
        .driver = driver,
        .layerFeedback = layerFeedback_,
        .layers = *layers_,
        .uiRefresh = ui,
        .scheduler = services_.scheduler,
        .clock = services_.clock,
        .ledTestEnabled = ledTestEnabled_,
        .activity = *activity_,
        .targets = *targets_,
        .meters = *meters_,
        .pans = *pans_,
        .wheels = *wheels_,
        .hold = [this](int slot) { return pushes_->hold(slot); },
        .cancelLongPress = [this](int slot) { pushes_->cancelLongPress(slot); },
        .shiftWhileHeld = [this](int slot) { pushes_->shiftWhileHeld(slot); },
        .sendIndicator = [this](const EncoderMapping& m) { feedback_->sendIndicator(m); },
    });
    twisterSettings_ = std::make_unique<EngineTwisterSettings>(EngineTwisterSettings::Uses{
        .configSource = *this,
        .driver = driver,
        .layers = *layers_,
        .ledTestEnabled = ledTestEnabled_,
        .connectsToHardware = connectsToHardware_,
        .defaults = services_.defaults,
        .settingsKey = twisterSettingsKey(),
        .sendIndicator = [this](const EncoderMapping& m) { feedback_->sendIndicator(m); },
        .assignWithoutUndo =
            [this](AppConfig c) { configChanges_->assignWithoutUndo(std::move(c)); },
    });
}

void ControlEngine::makeUpperParts() {
    auto& driver = *driver_;
    auto& ui = *uiRefresh_;
    feedback_ = std::make_unique<EngineFeedback>(EngineFeedback::Uses{
        .configSource = *this,
        .driver = driver,
        .layerFeedback = layerFeedback_,
        .layers = *layers_,
        .uiRefresh = ui,
        .changed = changed,
        .ledTestEnabled = ledTestEnabled_,
        .clock = services_.clock,
        .turns = *turns_,
        .meters = *meters_,
        .pans = *pans_,
        .twister = *twisterSettings_,
        .wheels = *wheels_,
        .uaMixer = services_.uaMixer,
        .updateBlinkTimer = [this] { blinking_->updateBlinkTimer(); },
        .activeSetup = [this] { return setups_->activeSetupID(); },
        .currentScene = [this] { return *scenes_->currentSnapshotID(); },
        .isMeterView = [this] { return banks_->isMeterView(); },
        .shownBank = [this] { return banks_->shownBank(); },
    });
    blinking_ = std::make_unique<EngineBlinking>(EngineBlinking::Uses{
        .configSource = *this,
        .driver = driver,
        .layerFeedback = layerFeedback_,
        .layers = *layers_,
        .feedback = *feedback_,
        .scheduler = services_.scheduler,
        .ledTestEnabled = ledTestEnabled_,
    });
    banks_ = std::make_unique<EngineBanks>(EngineBanks::Uses{
        .configSource = *this,
        .driver = driver,
        .layerFeedback = layerFeedback_,
        .layers = *layers_,
        .activity = *activity_,
        .turns = *turns_,
        .feedback = *feedback_,
        .meters = *meters_,
        .pans = *pans_,
        .connection = connection_,
        .ledTestEnabled = ledTestEnabled_,
    });
    appControls_ = std::make_unique<EngineAppControls>(EngineAppControls::Uses{
        .driver = driver,
        .layers = *layers_,
        .actions = *actions_,
        .banks = *banks_,
        .feedback = *feedback_,
    });
    pushes_ = std::make_unique<EnginePushes>(EnginePushes::Uses{
        .configSource = *this,
        .driver = driver,
        .layerFeedback = layerFeedback_,
        .layers = *layers_,
        .changed = changed,
        .scheduler = services_.scheduler,
        .clock = services_.clock,
        .activity = *activity_,
        .targets = *targets_,
        .turns = *turns_,
        .wheels = *wheels_,
        .actions = *actions_,
        .feedback = *feedback_,
        .banks = *banks_,
        .appControls = *appControls_,
    });
    scenes_ = std::make_unique<EngineScenes>(EngineScenes::Uses{
        .configSource = *this,
        .driver = driver,
        .layerFeedback = layerFeedback_,
        .layers = *layers_,
        .uiRefresh = ui,
        .clock = services_.clock,
        .defaults = services_.defaults,
        .random = resolved_->random(),
        .connectsToHardware = connectsToHardware_,
        .targets = *targets_,
        .feedback = *feedback_,
        .blinking = *blinking_,
    });
    setups_ = std::make_unique<EngineSetups>(EngineSetups::Uses{
        .configSource = *this,
        .driver = driver,
        .defaults = services_.defaults,
        .random = resolved_->random(),
        .connectsToHardware = connectsToHardware_,
        .workspace = resolved_->workspace(),
        .followsApplications = resolved_->hasDesktop(),
        .activity = *activity_,
        .banks = *banks_,
        .feedback = *feedback_,
        .pushes = *pushes_,
    });
    configChanges_ = std::make_unique<EngineConfigChanges>(EngineConfigChanges::Uses{
        .configSource = *this,
        .driver = driver,
        .layerFeedback = layerFeedback_,
        .layers = *layers_,
        .turns = *turns_,
        .targets = *targets_,
        .meters = *meters_,
        .pans = *pans_,
        .pushes = *pushes_,
        .banks = *banks_,
        .setups = *setups_,
        .clock = services_.clock,
        .defaults = services_.defaults,
        .secrets = services_.secrets,
        .connectsToHardware = connectsToHardware_,
    });
    controlMoves_ = std::make_unique<EngineControlMoves>(EngineControlMoves::Uses{
        .configSource = *this,
        .driver = driver,
        .changed = changed,
        .feedback = *feedback_,
        .moveStored =
            [this](const std::vector<std::optional<int>>& sources) {
                setups_->moveSlots(sources);
                scenes_->moveSlots(sources);
            },
    });
    autoMap_ = std::make_unique<EngineAutoMap>(EngineAutoMap::Uses{
        .configSource = *this,
        .driver = driver,
    });
    migrations_ = std::make_unique<EngineMigrations>(EngineMigrations::Uses{
        .configSource = *this,
        .configChanges = *configChanges_,
        .defaults = services_.defaults,
    });
    instances_ = std::make_unique<EngineInstances>(EngineInstances::Uses{
        .configSource = *this,
        .driver = driver,
        .configChanges = *configChanges_,
    });
    events_ = std::make_unique<EngineEvents>(EngineEvents::Uses{
        .configSource = *this,
        .driver = driver,
        .layerFeedback = layerFeedback_,
        .layers = *layers_,
        .ledTestEnabled = ledTestEnabled_,
        .connectsToHardware = connectsToHardware_,
        .actions = *actions_,
        .banks = *banks_,
        .feedback = *feedback_,
        .meters = *meters_,
        .pans = *pans_,
        .pushes = *pushes_,
        .turns = *turns_,
        .twister = *twisterSettings_,
        .connection = connection_,
        .learningButton = learningButton_,
        .controlLabel = controlLabel_,
        .lastMessage = *lastMessage_,
    });
}

ControlEngine::~ControlEngine() {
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
    scenes_->loadSnapshots();
    setups_->loadSetups();
    if (layout().isTwister()) twisterSettings_->loadStored();
    driver_->setHost(this);
    configChanges_->setRecordsUndo(true);
    if (!connectsToHardware_) return;
    targets_->rebuildTargets();
    meters_->updateLiveBox();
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
    return connection_;
}
bool ControlEngine::isConnected() const {
    return connection_->isConnected();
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
    auto driver = driver_->numbered(n);
    if (!driver) return nullptr;
    return std::make_unique<ControlEngine>(std::move(driver), connectsToHardware_, services_);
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

bool ControlEngine::isUIVisible() const {
    return uiRefresh_->isVisible();
}

void ControlEngine::setUIVisible(bool visible) {
    uiRefresh_->setVisible(visible);
}

void ControlEngine::scheduleUIRefresh() {
    uiRefresh_->schedule();
}

}  // namespace veldrin
