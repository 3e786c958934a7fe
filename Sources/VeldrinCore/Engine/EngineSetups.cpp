#include "VeldrinCore/Engine/EngineSetups.h"

#include <algorithm>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Engine/EngineActivity.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineFeedback.h"
#include "VeldrinCore/Engine/EngineLog.h"
#include "VeldrinCore/Engine/EnginePushes.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Platform/RandomSource.h"
#include "VeldrinCore/Platform/Workspace.h"
#include "VeldrinCore/Storage/UnreadableBackup.h"

namespace veldrin {
namespace {

constexpr const char* kBaseSetupName = "My Setup";

Bytes setupsBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

}  // namespace

EngineSetups::EngineSetups(Uses uses)
    : uses_(std::move(uses)), log_(kEngineLogSubsystem, "setups") {}

const DeviceSetup* EngineSetups::setup(const Uuid& id) const {
    const auto& setups = *setups_;
    const auto found = std::find_if(setups.begin(), setups.end(),
                                    [&](const DeviceSetup& s) { return s.id == id; });
    return found == setups.end() ? nullptr : &*found;
}

DeviceSetup* EngineSetups::findSetup(const Uuid& id) {
    return const_cast<DeviceSetup*>(setup(id));
}

const DeviceSetup* EngineSetups::activeSetup() const {
    const auto& active = *activeSetupID_;
    return active ? setup(*active) : nullptr;
}

std::string EngineSetups::freeSetupName(const std::vector<DeviceSetup>& setups) {
    const auto taken = [&](const std::string& name) {
        return std::any_of(setups.begin(), setups.end(),
                           [&](const DeviceSetup& s) { return s.name == name; });
    };
    std::string name = kBaseSetupName;
    for (int n = 2; taken(name); ++n) name = std::string(kBaseSetupName) + " " + std::to_string(n);
    return name;
}

void EngineSetups::switchToSetup(Uuid id) {
    if (*activeSetupID_ == id || !setup(id)) return;
    uses_.pushes.cancelPressRepeats();
    keepCurrentState();
    // The configuration changes while the setup it came from is still the active one, so the
    // undo step of this switch remembers that setup along with its mappings.
    const DeviceSetup chosen = *setup(id);
    uses_.configSource.setConfig(chosen.applied(uses_.configSource.config()));
    activeSetupID_ = id;
    persistSetups();
    reportSetup(chosen);
    uses_.feedback.showAppControls();
}

void EngineSetups::keepCurrentState() {
    const auto& config = uses_.configSource.config();
    if (activeSetup()) {
        setups_.modify([&](auto&) {
            DeviceSetup& active = *findSetup(**activeSetupID_);
            active = active.capturing(config);
        });
        return;
    }
    DeviceSetup current;
    current.id = uses_.random.uuid();
    current.name = freeSetupName(*setups_);
    current.mappings = config.mappings;
    current.shiftMappings = config.shiftMappings;
    current.bankNames = config.bankNames;
    setups_.modify([&](auto& setups) { setups.insert(setups.begin(), current); });
    // The configuration is exactly this setup now.
    activeSetupID_ = current.id;
}

Uuid EngineSetups::saveSetup(std::string name, Banks banks) {
    const auto& config = uses_.configSource.config();
    DeviceSetup saved;
    saved.id = uses_.random.uuid();
    saved.name = std::move(name);
    saved.banks = std::move(banks);
    saved.mappings = config.mappings;
    saved.shiftMappings = config.shiftMappings;
    saved.bankNames = config.bankNames;
    setups_.modify([&](auto& setups) { setups.push_back(saved); });
    activeSetupID_ = saved.id;
    persistSetups();
    uses_.feedback.showAppControls();
    return saved.id;
}

Uuid EngineSetups::addSetup(std::string name, const AppConfig& config) {
    DeviceSetup added;
    added.id = uses_.random.uuid();
    added.name = std::move(name);
    added.mappings = config.mappings;
    added.shiftMappings = config.shiftMappings;
    added.bankNames = config.bankNames;
    setups_.modify([&](auto& setups) { setups.push_back(added); });
    persistSetups();
    return added.id;
}

void EngineSetups::updateActiveSetup() {
    if (!activeSetup()) return;
    keepCurrentState();
    persistSetups();
}

void EngineSetups::moveSlots(const std::vector<std::optional<int>>& sources) {
    if (setups_->empty()) return;
    setups_.modify([&](std::vector<DeviceSetup>& all) {
        for (DeviceSetup& setup : all) {
            const DeviceSetup before = normalizedSetup(setup);
            DeviceSetup moved = before;
            for (std::size_t index = 0; index < sources.size() && index < moved.mappings.size();
                 ++index) {
                const auto slot = static_cast<std::int64_t>(index);
                EncoderMapping main = EncoderMapping::factoryDefault(slot);
                EncoderMapping shift = main;
                if (const auto& source = sources[index]) {
                    const auto from = static_cast<std::size_t>(*source);
                    if (from < before.mappings.size()) main = before.mappings[from];
                    if (from < before.shiftMappings.size()) shift = before.shiftMappings[from];
                }
                main.id = slot;
                shift.id = slot + AppConfig::slotCount;
                moved.mappings[index] = std::move(main);
                moved.shiftMappings[index] = std::move(shift);
            }
            setup = std::move(moved);
        }
    });
    persistSetups();
}

void EngineSetups::renameSetup(Uuid id, std::string name) {
    if (!setup(id)) return;
    setups_.modify([&](auto&) { findSetup(id)->name = std::move(name); });
    persistSetups();
}

void EngineSetups::setBanks(Banks banks, Uuid forSetup) {
    if (!setup(forSetup)) return;
    const bool isActive = *activeSetupID_ == forSetup;
    setups_.modify([&](auto&) {
        DeviceSetup& changed = *findSetup(forSetup);
        changed.banks = std::move(banks);
        if (isActive) changed = changed.capturing(uses_.configSource.config());
    });
    persistSetups();
}

void EngineSetups::setWhileRunning(std::optional<std::string> identifier, Uuid forSetup) {
    if (!setup(forSetup)) return;
    setups_.modify([&](auto&) { findSetup(forSetup)->whileRunning = std::move(identifier); });
    persistSetups();
    runningAppsChanged();
}

void EngineSetups::deleteSetup(Uuid id) {
    setups_.modify(
        [&](auto& setups) { std::erase_if(setups, [&](const auto& s) { return s.id == id; }); });
    const bool wasActive = *activeSetupID_ == id;
    if (wasActive) activeSetupID_ = std::nullopt;
    if (returnSetupID_ == id) setReturnSetupID(std::nullopt);
    persistSetups();
    if (wasActive) uses_.feedback.showAppControls();
}

void EngineSetups::historyRestored(std::optional<Uuid> activeSetupID) {
    if (activeSetupID && !setup(*activeSetupID)) activeSetupID = std::nullopt;
    if (*activeSetupID_ == activeSetupID) return;
    activeSetupID_ = activeSetupID;
    persistSetups();
    uses_.feedback.showAppControls();
}

void EngineSetups::reportSetup(const DeviceSetup& setup) {
    const int slot = uses_.banks.shownBank() * 16;
    uses_.activity.reportActivity(slot, KnobActivity::Kind::push, std::nullopt,
                                  "Setup \u201C" + setup.name + "\u201D");
}

void EngineSetups::loadSetups() {
    auto& defaults = uses_.defaults;
    const std::string& configKey = uses_.driver.layout().configKey;
    const std::string key = configKey + ".setups";
    if (const auto stored = defaults.value(key)) {
        const auto text = defaults.documentValue(key);
        const Json json = text ? parseJson(*text) : Json();
        try {
            auto setups = fromJson<std::vector<DeviceSetup>>(json);
            for (auto& s : setups) s = normalizedSetup(std::move(s));
            setups_ = std::move(setups);
        } catch (const DecodingError& error) {
            // Kept aside, so that the next write, which replaces the list, loses nothing.
            if (const auto backup = UnreadableBackup::keep(defaults, key, *stored)) {
                log_.error("The setups under {} could not be read ({}); they were kept under {}",
                           publicText(key), publicText(error.description()), publicText(*backup));
            }
        }
    }
    const auto storedID = [&](const std::string& suffix) -> std::optional<Uuid> {
        const auto idText = defaults.stringValue(configKey + suffix);
        const auto id = idText ? Uuid::fromString(*idText) : std::nullopt;
        return id && setup(*id) ? id : std::nullopt;
    };
    activeSetupID_ = storedID(".activeSetup");
    setReturnSetupID(storedID(".returnSetup"));
    if (uses_.connectsToHardware) followApplications();
}

void EngineSetups::followApplications() {
    // Without a desktop to ask, no application counts as running or quitting.
    if (!uses_.followsApplications) return;
    auto& workspace = uses_.workspace;
    appObservers_.push_back(workspace.applicationLaunched.connect(
        [this](const std::string&) { runningAppsChanged(); }));
    appObservers_.push_back(
        workspace.applicationQuit.connect([this](const std::string&) { runningAppsChanged(); }));
    runningAppsChanged();
}

bool EngineSetups::isRunning(const std::string& identifier) const {
    const auto running = uses_.workspace.runningApplications();
    const std::string prefix = identifier + ".";
    return std::any_of(running.begin(), running.end(), [&](const auto& app) {
        return !app.identifier.empty() &&
               (app.identifier == identifier || app.identifier.starts_with(prefix));
    });
}

void EngineSetups::runningAppsChanged() {
    if (!uses_.followsApplications) return;
    if (const DeviceSetup* active = activeSetup(); active && active->whileRunning) {
        if (isRunning(*active->whileRunning)) return;
        // The active setup's application quit: back to the setup from before it started.
        std::optional<Uuid> target;
        if (returnSetupID_ && setup(*returnSetupID_)) {
            target = returnSetupID_;
        } else {
            const auto& setups = *setups_;
            const auto untied = std::find_if(setups.begin(), setups.end(),
                                             [](const auto& s) { return !s.whileRunning; });
            if (untied != setups.end()) target = untied->id;
        }
        setReturnSetupID(std::nullopt);
        if (target) switchToSetup(*target);
        return;
    }
    for (const auto& candidate : *setups_) {
        if (!candidate.whileRunning || !isRunning(*candidate.whileRunning)) continue;
        const Uuid id = candidate.id;
        setReturnSetupID(*activeSetupID_);
        switchToSetup(id);
        return;
    }
}

void EngineSetups::setReturnSetupID(std::optional<Uuid> id) {
    if (returnSetupID_ == id) return;
    returnSetupID_ = id;
    if (!uses_.connectsToHardware) return;
    const std::string key = uses_.driver.layout().configKey + ".returnSetup";
    if (id) {
        uses_.defaults.setString(key, id->uuidString());
    } else {
        uses_.defaults.remove(key);
    }
}

void EngineSetups::persistSetups() {
    if (!uses_.connectsToHardware) return;
    auto& defaults = uses_.defaults;
    const std::string& configKey = uses_.driver.layout().configKey;
    try {
        defaults.setData(configKey + ".setups", setupsBytes(toJson(*setups_).dump()));
    } catch (const Json::exception& error) {
        // A text that is not valid UTF-8 cannot be written; the stored list stays as it was.
        log_.error("The setups could not be saved: {}", publicText(error.what()));
    }
    if (const auto& active = *activeSetupID_) {
        defaults.setString(configKey + ".activeSetup", active->uuidString());
    } else {
        defaults.remove(configKey + ".activeSetup");
    }
}

// Stored lists are matched by position, not by the ids they carry.
DeviceSetup EngineSetups::normalizedSetup(DeviceSetup setup) {
    auto normalizeLayer = [](const std::vector<EncoderMapping>& stored, std::int64_t offset) {
        std::vector<EncoderMapping> layer;
        layer.reserve(AppConfig::slotCount);
        for (std::int64_t slot = 0; slot < AppConfig::slotCount; ++slot) {
            const auto index = static_cast<std::size_t>(slot);
            layer.push_back(index < stored.size() ? stored[index]
                                                  : EncoderMapping::factoryDefault(slot));
            layer.back().id = slot + offset;
        }
        return layer;
    };
    setup.mappings = normalizeLayer(setup.mappings, 0);
    setup.shiftMappings = normalizeLayer(setup.shiftMappings, AppConfig::slotCount);
    return setup;
}

}  // namespace veldrin
