#include "VeldrinCore/Engine/EngineConfigChanges.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Drivers/Twister/TwisterColorWheel.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Engine/EngineLog.h"
#include "VeldrinCore/Engine/EngineMeters.h"
#include "VeldrinCore/Engine/EnginePans.h"
#include "VeldrinCore/Engine/EnginePushes.h"
#include "VeldrinCore/Engine/EngineSetups.h"
#include "VeldrinCore/Engine/EngineTargets.h"
#include "VeldrinCore/Engine/EngineTurns.h"
#include "VeldrinCore/Engine/LayerFeedback.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Storage/ConfigurationStorage.h"

namespace veldrin {

namespace {

// Changes at most this far apart form one undo step.
constexpr double kUndoRunSeconds = 1.0;
// Differences of clock readings carry rounding; a change 1.0 s after the last one still joins
// its run when the subtraction comes out a hair above.
constexpr double kClockRounding = 1e-6;
constexpr std::size_t kUndoLimit = 100;
constexpr std::size_t kLoggedControls = 8;

std::vector<int> changedLayerIDs(const AppConfig& a, const AppConfig& b) {
    std::vector<int> ids;
    for (int id = 0; id < AppConfig::layerSlotCount; ++id) {
        if (a.sharesMapping(b, id)) continue;
        if (!(a.mapping(id) == b.mapping(id))) ids.push_back(id);
    }
    return ids;
}

bool isFinite(const GestureAction& action) {
    if (const auto* set = std::get_if<GestureAction::SetLevel>(&action.value)) {
        return std::isfinite(set->level);
    }
    if (const auto* step = std::get_if<GestureAction::StepLevel>(&action.value)) {
        return std::isfinite(step->step);
    }
    return true;
}

bool hasNonFiniteNumbers(const EncoderMapping& mapping) {
    if (!std::isfinite(mapping.statusInterval)) return true;
    for (const GestureAction* action :
         {&mapping.pressAction, &mapping.longPress, &mapping.doublePress}) {
        if (!isFinite(*action)) return true;
    }
    return std::any_of(mapping.wheelItems.begin(), mapping.wheelItems.end(),
                       [](const GestureAction& item) { return !isFinite(item); });
}

bool makeMappingNumbersFinite(EncoderMapping& mapping) {
    bool replaced = false;
    if (!std::isfinite(mapping.statusInterval)) {
        mapping.statusInterval = EncoderMapping::kDefaultStatusInterval;
        replaced = true;
    }
    for (GestureAction* action : {&mapping.pressAction, &mapping.longPress, &mapping.doublePress}) {
        if (isFinite(*action)) continue;
        *action = GestureAction::none();
        replaced = true;
    }
    const auto before = mapping.wheelItems.size();
    std::erase_if(mapping.wheelItems, [](const GestureAction& item) { return !isFinite(item); });
    return replaced || mapping.wheelItems.size() != before;
}

}  // namespace

bool EngineConfigChanges::makeNumbersFinite(AppConfig& config) {
    const AppConfig& defaults = AppConfig::defaultConfig();
    bool replaced = false;
    if (!std::isfinite(config.knobSensitivity)) {
        config.knobSensitivity = defaults.knobSensitivity;
        replaced = true;
    }
    if (!std::isfinite(config.wheelSensitivity)) {
        config.wheelSensitivity = defaults.wheelSensitivity;
        replaced = true;
    }
    // Only the mappings that need it are written, so that the others stay shared.
    for (auto* layer : {&config.mappings, &config.shiftMappings}) {
        for (std::size_t i = 0; i < layer->size(); ++i) {
            if (!hasNonFiniteNumbers(std::as_const(*layer)[i])) continue;
            replaced = makeMappingNumbersFinite((*layer)[i]) || replaced;
        }
    }
    return replaced;
}

EngineConfigChanges::EngineConfigChanges(Uses uses)
    : uses_(std::move(uses)), log_(kEngineLogSubsystem, "config") {}

void EngineConfigChanges::assignWithoutUndo(AppConfig config) {
    const bool records = std::exchange(recordsUndo_, false);
    uses_.configSource.setConfig(std::move(config));
    recordsUndo_ = records;
}

void EngineConfigChanges::handleChange(const AppConfig& old) {
    if (isAdjustingConfig_) return;
    if (!(uses_.configSource.config() == old)) recordUndo(old);

    isAdjustingConfig_ = true;
    clearStaleSettings(old);
    giveNewlyAssignedKnobsColors(old);
    isAdjustingConfig_ = false;

    recheckLayers(old);
    endStalePressState();

    if (uses_.configSource.config() == old || !uses_.connectsToHardware) return;
    logChange(old);
    refreshHardware(old);
    save();
    uses_.targets.scheduleTargetRebuild();
    uses_.driver.controlsChanged();
    uses_.meters.updateScreenMeters();
    uses_.pans.updatePanChannels();
    uses_.meters.updateLiveBox();
}

void EngineConfigChanges::recordUndo(const AppConfig& old) {
    if (!recordsUndo_) return;
    const double now = uses_.clock.now();
    const bool newStep = !lastChangeAt_ ||
                         now - *lastChangeAt_ > kUndoRunSeconds + kClockRounding ||
                         undoStack_.empty();
    if (newStep) {
        if (undoStack_.size() >= kUndoLimit) {
            undoStack_.erase(undoStack_.begin());
            undoSetupIDs_.erase(undoSetupIDs_.begin());
        }
        undoStack_.push_back(old);
        undoSetupIDs_.push_back(uses_.setups.activeSetupID());
    }
    lastChangeAt_ = now;
    redoStack_.clear();
    redoSetupIDs_.clear();
    publishStacks();
}

void EngineConfigChanges::publishStacks() {
    canUndo_ = !undoStack_.empty();
    canRedo_ = !redoStack_.empty();
}

// A control that changed kind drops the settings its old kind left behind.
void EngineConfigChanges::clearStaleSettings(const AppConfig& old) {
    for (int id = 0; id < AppConfig::layerSlotCount; ++id) {
        if (old.sharesMapping(uses_.configSource.config(), id)) continue;
        const EncoderMapping before = old.mapping(id);
        const EncoderMapping now = uses_.configSource.config().mapping(id);
        if (now.kind == before.kind) continue;
        const EncoderMapping cleared = now.clearingSettings(before);
        if (cleared == now) continue;
        correct(cleared);
    }
}

// A control assigned for the first time gets the default colours.
void EngineConfigChanges::giveNewlyAssignedKnobsColors(const AppConfig& old) {
    for (int id = 0; id < AppConfig::layerSlotCount; ++id) {
        if (old.sharesMapping(uses_.configSource.config(), id)) continue;
        if (old.mapping(id).kind != TargetKind::none) continue;
        EncoderMapping now = uses_.configSource.config().mapping(id);
        if (now.kind == TargetKind::none || now.isLocked || now.offColor || now.onColor) continue;
        now.offColor = TwisterColorWheel::off;
        now.onColor = TwisterColorWheel::defaultOn;
        correct(now);
    }
}

void EngineConfigChanges::correct(const EncoderMapping& mapping) {
    AppConfig corrected = uses_.configSource.config();
    corrected.setMapping(mapping);
    // The change handling is cut off while corrections are written.
    config_.exchange(std::move(corrected));
}

void EngineConfigChanges::recheckLayers(const AppConfig& old) {
    auto& layers = uses_.layers;
    for (int slot = 0; slot < AppConfig::slotCount; ++slot) {
        const int oldID = layers.activeID(slot, old);
        if (oldID != layers.activeID(slot)) uses_.turns.layerChanged(slot, oldID);
    }
}

// Press state of controls that no longer use hold gestures ends at once.
void EngineConfigChanges::endStalePressState() {
    for (int slot : uses_.pushes.slotsWithPressState()) {
        if (slot < 0 || slot >= AppConfig::slotCount) continue;
        if (uses_.configSource.config().mapping(slot).usesHoldGestures()) continue;
        uses_.pushes.endPressState(slot);
        uses_.turns.endSettling(slot);
        const int oldID = uses_.layers.activeID(slot);
        if (uses_.layers.endPreview(slot)) uses_.turns.layerChanged(slot, oldID);
    }
}

void EngineConfigChanges::logChange(const AppConfig& old) {
    const auto ids = changedLayerIDs(old, uses_.configSource.config());
    std::string list;
    for (std::size_t i = 0; i < ids.size() && i < kLoggedControls; ++i) {
        if (i > 0) list += ',';
        list += std::to_string(ids[i]);
    }
    const char* more = ids.size() > kLoggedControls ? "…" : "";
    log_.info("{}: config changed, controls {}{}", publicText(uses_.driver.layout().shortName),
              publicText(list), publicText(more));
}

void EngineConfigChanges::refreshHardware(const AppConfig& old) {
    auto& layers = uses_.layers;
    if (uses_.banks.isMeterView() && layers.meterableChannels() != uses_.meters.meteredChannels()) {
        uses_.meters.stopMeterView();
        uses_.meters.startMeterView();
    }
    for (int slot = 0; slot < AppConfig::slotCount; ++slot) {
        const int id = layers.activeID(slot);
        // A mapping built from the same entries is unchanged.
        if (old.sharesMapping(uses_.configSource.config(), id)) continue;
        const EncoderMapping m = uses_.configSource.config().mapping(id);
        const EncoderMapping before = old.mapping(id);
        if (m.hidesRing() == before.hidesRing() && m.isWheel() == before.isWheel()) continue;
        layers.applyRingBrightness(m);
        if (m.turnsNothing() && !m.isLocked) layers.emptyRing(m, true);
        if (m.isWheel()) layers.parkWheelEncoder(static_cast<int>(m.id));
    }
    if (uses_.configSource.config().indicatorBrightness != old.indicatorBrightness) {
        for (const auto& m : layers.activeMappings()) {
            if (uses_.layerFeedback.isSilenced(m.id)) layers.applyRingBrightness(m);
        }
    }
}

void EngineConfigChanges::save() {
    ConfigurationStorage(uses_.defaults, uses_.secrets)
        .save(uses_.configSource.config(), uses_.driver.layout().configKey, encoder_);
}

void EngineConfigChanges::undo() {
    applyHistory(true);
}
void EngineConfigChanges::redo() {
    applyHistory(false);
}

void EngineConfigChanges::applyHistory(bool undoing) {
    auto& source = undoing ? undoStack_ : redoStack_;
    auto& other = undoing ? redoStack_ : undoStack_;
    auto& sourceSetups = undoing ? undoSetupIDs_ : redoSetupIDs_;
    auto& otherSetups = undoing ? redoSetupIDs_ : undoSetupIDs_;
    if (source.empty()) return;
    // Each step remembers the setup that was active with its mappings (kept in step).
    const bool knowsSetup = sourceSetups.size() == source.size();
    std::optional<Uuid> targetSetup;
    if (knowsSetup) {
        targetSetup = sourceSetups.back();
        sourceSetups.pop_back();
    }
    AppConfig target = std::move(source.back());
    source.pop_back();
    other.push_back(uses_.configSource.config());
    otherSetups.push_back(uses_.setups.activeSetupID());
    recordsUndo_ = false;
    uses_.configSource.setConfig(std::move(target));
    recordsUndo_ = true;
    if (knowsSetup) uses_.setups.historyRestored(targetSetup);
    lastChangeAt_ = std::nullopt;
    publishStacks();
}

std::optional<std::string> EngineConfigChanges::undoActionName() const {
    const auto& stack = undoStack_;
    if (stack.empty()) return std::nullopt;
    return changeName(uses_.configSource.config(), stack.back());
}

std::optional<std::string> EngineConfigChanges::redoActionName() const {
    const auto& stack = redoStack_;
    if (stack.empty()) return std::nullopt;
    return changeName(uses_.configSource.config(), stack.back());
}

std::string EngineConfigChanges::changeName(const AppConfig& from, const AppConfig& to) const {
    const auto ids = changedLayerIDs(from, to);
    std::set<int> slots;
    for (int id : ids) slots.insert(id % AppConfig::slotCount);
    if (slots.size() == 1) {
        const int slot = *slots.begin();
        std::string name;
        const bool namedBanks = std::any_of(from.bankNames.begin(), from.bankNames.end(),
                                            [](const std::string& n) { return !n.empty(); });
        if (namedBanks) name = from.bankName(AppConfig::bankOfSlot(slot)) + " · ";
        name += "Knob " + std::to_string(AppConfig::controlOfSlot(slot) + 1);
        if (ids.front() >= AppConfig::slotCount) name += " (Shift)";
        return name;
    }
    if (slots.size() > 1) return std::to_string(slots.size()) + " Knobs";
    return from.bankNames != to.bankNames ? "Bank Name" : "Settings";
}

}  // namespace veldrin
