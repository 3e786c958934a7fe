#include "VeldrinCore/Devices/DeviceManager.h"

#include <algorithm>

#include "VeldrinCore/Engine/EngineMeters.h"
#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/SecretStore.h"
#include "VeldrinCore/Storage/ConfigurationStorage.h"
#include "VeldrinCore/Targets/AppLink/AppLinkMeters.h"
#include "VeldrinCore/Targets/Local/AppAudioMeters.h"

namespace veldrin {

namespace {

bool isConnected(const ControlEngine& engine) {
    return engine.isConnected();
}

bool isPluginLink(const ControlEngine& engine) {
    return engine.layout().isPluginLink();
}

bool hasAssignedMapping(const ControlEngine& engine) {
    const auto& mappings = engine.config().mappings;
    return std::any_of(mappings.begin(), mappings.end(), [](const EncoderMapping& mapping) {
        return mapping.kind != TargetKind::none && !mapping.isLocked;
    });
}

}  // namespace

std::unique_ptr<DeviceManager> DeviceManager::make(const ControllerModels& models,
                                                   EngineServices services, MidiEngine& midi) {
    if (models.empty()) return nullptr;
    std::unique_ptr<DeviceManager> manager(new DeviceManager(std::move(services), midi));
    manager->build(models);
    if (!manager->main_) return nullptr;
    return manager;
}

DeviceManager::DeviceManager(EngineServices services, MidiEngine& midi)
    : services_(std::move(services)), midi_(midi) {}

DeviceManager::~DeviceManager() = default;

void DeviceManager::build(const ControllerModels& models) {
    std::vector<ControlEngine*> built;
    for (const auto& model : models) {
        auto driver = model.makeDriver ? model.makeDriver() : nullptr;
        if (!driver) continue;
        owned_.push_back(std::make_unique<ControlEngine>(std::move(driver), true, services_));
        built.push_back(owned_.back().get());
    }
    if (built.empty()) return;
    main_ = built.front();
    engines_ = built;
    current_ = main_;

    restoreCurrent();
    equaliseNetworkSettings();
    followMainNetworkSettings();
    for (ControlEngine* engine : *engines_) watchConnection(*engine);
    restoreUnits();
    subscriptions_.push_back(
        midi_.devicesChanged.connect([this] { queue([this] { midiDevicesChanged(); }); }));
    // The engines started the MIDI engine while they were made, before this subscription:
    // follow that first scan too.
    queue([this] { midiDevicesChanged(); });
    watchMeterSources();
    updateVisibility();
}

// Per-app meters switched on or off and a linked app's meter list both change which controls
// have a level source; every engine renews its meters at once.
void DeviceManager::watchMeterSources() {
    if (services_.appAudio) {
        subscriptions_.push_back(
            services_.appAudio->enabledChanged.connect([this] { meterSourcesChanged(); }));
    }
    if (services_.appLink) {
        subscriptions_.push_back(
            services_.appLink->metersChanged.connect([this] { meterSourcesChanged(); }));
    }
}

// An engine in meter view restarts it, then every engine recomputes its screen meters.
void DeviceManager::meterSourcesChanged() {
    // Restarting a view calls out to the level services; walk a copy of the list.
    const std::vector<ControlEngine*> engines = *engines_;
    for (ControlEngine* engine : engines) engine->meters().meterSourcesChanged();
}

// The stored choice among the offered engines, else the first offered engine, else main.
// Units are restored later, so a stored choice naming a unit is not found here.
void DeviceManager::restoreCurrent() {
    const auto offered = available();
    ControlEngine* candidate = offered.empty() ? main_ : offered.front();
    if (const auto stored = storedChoice()) {
        const auto named = std::find_if(offered.begin(), offered.end(), [&](ControlEngine* e) {
            return e->layout().shortName == *stored;
        });
        if (named != offered.end()) candidate = *named;
    }
    setCurrent(*candidate);
}

// Every engine holds the main engine's connection settings; the copy adds no undo step and
// leaves engines that already hold them untouched.
void DeviceManager::equaliseNetworkSettings() {
    for (ControlEngine* engine : *engines_) {
        if (engine != main_) engine->shareAppSettings(main_->config());
    }
}

// Only the main engine is a source: its later changes reach the others in a queued job, which
// reads the main engine's settings when it runs.
void DeviceManager::followMainNetworkSettings() {
    auto last = std::make_shared<NetworkSettings>(main_->config().network);
    subscriptions_.push_back(
        main_->publishedConfig().changed.connect([this, last](const AppConfig& config) {
            if (config.network == *last) return;
            *last = config.network;
            queue([this] { equaliseNetworkSettings(); });
        }));
    queue([this] { equaliseNetworkSettings(); });
}

void DeviceManager::forgetSecret(std::string_view account) {
    const auto secret = std::find_if(
        NetworkSettings::secretFields.begin(), NetworkSettings::secretFields.end(),
        [&](const NetworkSettings::SecretField& field) { return field.account == account; });
    if (secret == NetworkSettings::secretFields.end()) return;
    if (!(main_->config().network.*secret->field).empty()) return;
    // No engine may save the old value again after the store forgot it.
    equaliseNetworkSettings();
    std::set<std::string> keys;
    for (const ControlEngine* engine : *engines_) {
        const ControllerLayout& layout = engine->layout();
        keys.insert(layout.configKey);
        if (layout.instance > 1) continue;
        // Units stored earlier but not plugged in this run keep configurations of their own.
        const auto stored = services_.defaults.integerValue(instancesKey(*engine)).value_or(0);
        const int count = static_cast<int>(std::min<std::int64_t>(stored, kMaxUnits));
        for (int n = 2; n <= count; ++n) keys.insert(layout.numbered(n).configKey);
    }
    std::vector<std::string> accounts{std::string(account)};
    for (const std::string& key : keys) {
        accounts.push_back(ConfigurationStorage::secretAccount(key, account));
    }
    for (const std::string& stored : accounts) {
        if (auto error = services_.secrets.remove(stored)) {
            static const Logger logger("VeldrinCore", "config");
            logger.error("Could not remove {} from the secret store: {}", publicText(stored),
                         publicText(error->message));
        }
    }
}

void DeviceManager::restoreUnits() {
    const std::vector<ControlEngine*> firstUnits = *engines_;
    for (ControlEngine* first : firstUnits) {
        if (!first->portMatches()) continue;
        const auto stored = services_.defaults.integerValue(instancesKey(*first)).value_or(0);
        const int count = static_cast<int>(std::min<std::int64_t>(stored, kMaxUnits));
        for (int n = 2; n <= count; ++n) addInstance(n, *first, false);
    }
}

void DeviceManager::addInstance(int n, ControlEngine& first, bool announce) {
    auto unit = first.makeInstance(n);
    if (!unit) return;
    unit->shareAppSettings(main_->config());
    ControlEngine& added = append(std::move(unit));
    watchConnection(added);
    updateVisibility();
    if (announce && onEngineAdded) onEngineAdded(added);
    // The scan binds the new unit's link to a device; it ends by announcing the devices
    // changed, which runs `midiDevicesChanged()` once more.
    queue([this] { midi_.rescanEndpoints(); });
}

ControlEngine& DeviceManager::append(std::unique_ptr<ControlEngine> engine) {
    owned_.push_back(std::move(engine));
    ControlEngine& added = *owned_.back();
    engines_.modify([&](std::vector<ControlEngine*>& list) { list.push_back(&added); });
    return added;
}

void DeviceManager::setCurrent(ControlEngine& engine) {
    if (!contains(&engine)) return;
    current_ = &engine;
    updateVisibility();
}

void DeviceManager::select(ControlEngine& engine) {
    if (!contains(&engine)) return;
    services_.defaults.setString(std::string(currentDeviceKey), engine.layout().shortName);
    setCurrent(engine);
}

ControlEngine* DeviceManager::engineNamed(std::string_view shortName) const {
    for (ControlEngine* engine : *engines_) {
        if (engine->layout().shortName == shortName) return engine;
    }
    return nullptr;
}

std::vector<ControlEngine*> DeviceManager::available() const {
    std::vector<ControlEngine*> offered;
    for (ControlEngine* engine : *engines_) {
        if (isConnected(*engine) || hasAssignedMapping(*engine)) offered.push_back(engine);
    }
    if (!offered.empty()) return offered;
    for (ControlEngine* engine : *engines_) {
        if (!isPluginLink(*engine)) offered.push_back(engine);
    }
    return offered;
}

std::vector<ControlEngine*> DeviceManager::panelDevices() const {
    std::vector<ControlEngine*> listed;
    for (ControlEngine* engine : available()) {
        if (!hasOwnWindow(*engine)) listed.push_back(engine);
    }
    const bool anyConnected = std::any_of(engines_->begin(), engines_->end(),
                                          [](ControlEngine* e) { return isConnected(*e); });
    if (!anyConnected) return listed;
    std::erase_if(listed, [](ControlEngine* e) { return !isConnected(*e); });
    return listed;
}

bool DeviceManager::hasOwnWindow(const ControlEngine& engine) const {
    return inOwnWindow_.contains(&engine);
}

void DeviceManager::setWindowVisible(ControlEngine& engine, bool shown) {
    if (!contains(&engine)) return;
    if (shown) {
        inOwnWindow_.insert(&engine);
        if (&engine == *current_) {
            const auto listed = panelDevices();
            if (!listed.empty()) current_ = listed.front();
        }
    } else {
        inOwnWindow_.erase(&engine);
        if (storedChoice() == engine.layout().shortName) current_ = &engine;
    }
    updateVisibility();
    changed.notify();
}

void DeviceManager::setPanelVisible(bool visible) {
    isPanelVisible_ = visible;
    updateVisibility();
}

// An engine is on screen when the open panel shows it or it has a window of its own; engines
// nobody sees skip their view refreshes.
void DeviceManager::updateVisibility() {
    for (ControlEngine* engine : *engines_) {
        const bool visible = (isPanelVisible_ && engine == *current_) || hasOwnWindow(*engine);
        engine->setUIVisible(visible);
    }
}

// Each engine queues one re-choice when it starts being watched and one each time it becomes
// connected or disconnected; a change between two connected states queues nothing.
void DeviceManager::watchConnection(ControlEngine& engine) {
    auto wasConnected = std::make_shared<bool>(isConnected(engine));
    subscriptions_.push_back(
        engine.connection().changed.connect([this, wasConnected](const MIDIConnectionState& state) {
            if (state.isConnected() == *wasConnected) return;
            *wasConnected = state.isConnected();
            queue([this] { connectionsChanged(); });
        }));
    queue([this] { connectionsChanged(); });
}

void DeviceManager::connectionsChanged() {
    const auto listed = panelDevices();
    const auto finish = [this](ControlEngine* chosen) {
        if (chosen != *current_) setCurrent(*chosen);
        changed.notify();
    };

    // The stored choice wins while it is connected.
    if (const auto stored = storedChoice()) {
        const auto named = std::find_if(listed.begin(), listed.end(), [&](ControlEngine* e) {
            return e->layout().shortName == *stored;
        });
        if (named != listed.end() && isConnected(**named)) return finish(*named);
    }
    if (!isConnected(**current_)) {
        const auto other = std::find_if(listed.begin(), listed.end(), [](ControlEngine* e) {
            return isConnected(*e) && !isPluginLink(*e);
        });
        if (other != listed.end()) return finish(*other);
    }
    if (std::find(listed.begin(), listed.end(), *current_) != listed.end()) {
        return finish(*current_);
    }
    finish(listed.empty() ? main_ : listed.front());
}

// Adds an engine for each further unit of a model that is now plugged in, and stores how many
// units there are. Nothing is removed and the stored count never goes down.
void DeviceManager::midiDevicesChanged() {
    const std::vector<ControlEngine*> present = *engines_;
    for (ControlEngine* first : present) {
        if (first->layout().instance != 1) continue;
        const auto rule = first->portMatches();
        if (!rule) continue;
        const int wanted = static_cast<int>(std::min<std::size_t>(
            midi_.devices(*rule).size(), static_cast<std::size_t>(kMaxUnits)));
        const std::string unitPrefix = first->layout().configKey + ".";
        const auto units = std::count_if(engines_->begin(), engines_->end(), [&](ControlEngine* e) {
            return e->layout().instance >= 2 && e->layout().configKey.starts_with(unitPrefix);
        });
        const int have = 1 + static_cast<int>(units);
        if (have >= wanted) continue;
        for (int n = have + 1; n <= wanted; ++n) addInstance(n, *first, true);
        services_.defaults.setInteger(instancesKey(*first), wanted);
    }
}

std::optional<std::string> DeviceManager::startMIDILog() {
    auto path = midi_.startLog();
    isLoggingMIDI_ = path.has_value();
    return path;
}

std::optional<std::string> DeviceManager::stopMIDILog() {
    isLoggingMIDI_ = false;
    return midi_.stopLog();
}

bool DeviceManager::isAnyControllerConnected() const {
    return std::any_of(engines_->begin(), engines_->end(), [](ControlEngine* engine) {
        return isConnected(*engine) && !isPluginLink(*engine);
    });
}

std::string DeviceManager::instancesKey(const ControlEngine& engine) {
    return "VeldrinCore.device." + engine.layout().shortName + ".instances";
}

std::optional<std::string> DeviceManager::storedChoice() const {
    return services_.defaults.stringValue(std::string(currentDeviceKey));
}

bool DeviceManager::contains(const ControlEngine* engine) const {
    return std::find(engines_->begin(), engines_->end(), engine) != engines_->end();
}

// Work caused by a notification runs in a job of its own, after the change that caused it has
// been stored. The jobs are owned here, so none runs after the manager is gone.
void DeviceManager::queue(std::function<void()> job) {
    std::erase_if(queued_, [](const Task& task) { return !task.isActive(); });
    queued_.push_back(services_.scheduler.after(0, std::move(job)));
}

}  // namespace veldrin
