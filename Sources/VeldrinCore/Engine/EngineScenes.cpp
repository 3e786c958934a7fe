#include "VeldrinCore/Engine/EngineScenes.h"

#include <algorithm>
#include <map>
#include <vector>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Engine/EngineBlinking.h"
#include "VeldrinCore/Engine/EngineFeedback.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Engine/EngineLog.h"
#include "VeldrinCore/Engine/EngineTargets.h"
#include "VeldrinCore/Engine/LayerFeedback.h"
#include "VeldrinCore/Engine/UIRefresh.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Platform/RandomSource.h"
#include "VeldrinCore/Storage/UnreadableBackup.h"

namespace veldrin {
namespace {

constexpr const char* kMainSnapshotsKey = "VeldrinCore.ledSnapshots.v2";
constexpr const char* kMainCurrentSnapshotKey = "VeldrinCore.currentSnapshot";
constexpr const char* kLegacySnapshotKey = "VeldrinCore.ledSnapshot.v1";
constexpr double kHighestRecalledValue = 127.0;

bool isMainLayerSlot(int slot) {
    return slot >= 0 && slot < AppConfig::slotCount;
}

bool covers(const EngineScenes::Banks& banks, int slot) {
    return !banks || banks->contains(AppConfig::bankOfSlot(slot));
}

Bytes snapshotsBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

}  // namespace

EngineScenes::EngineScenes(Uses uses)
    : uses_(std::move(uses)), log_(kEngineLogSubsystem, "scenes") {}

double EngineScenes::now2001() const {
    return uses_.clock.date() - kSecondsFrom1970To2001;
}

bool EngineScenes::isMainTwister() const {
    return uses_.driver.layout().isTwister() && uses_.driver.layout().instance == 1;
}

std::string EngineScenes::snapshotsKey() const {
    return isMainTwister() ? kMainSnapshotsKey : uses_.driver.layout().configKey + ".scenes";
}

std::string EngineScenes::currentSnapshotKey() const {
    return isMainTwister() ? kMainCurrentSnapshotKey
                           : uses_.driver.layout().configKey + ".currentScene";
}

const LEDSnapshot* EngineScenes::snapshot(const Uuid& id) const {
    const auto& scenes = *snapshots_;
    const auto found = std::find_if(scenes.begin(), scenes.end(),
                                    [&](const LEDSnapshot& s) { return s.id == id; });
    return found == scenes.end() ? nullptr : &*found;
}

LEDSnapshot* EngineScenes::findSnapshot(const Uuid& id) {
    return const_cast<LEDSnapshot*>(snapshot(id));
}

const LEDSnapshot* EngineScenes::currentSnapshot() const {
    const auto& current = *currentSnapshotID_;
    return current ? snapshot(*current) : nullptr;
}

int EngineScenes::knownRingCount() const {
    int count = 0;
    for (int id = 0; id < AppConfig::layerSlotCount; ++id) {
        if (uses_.layerFeedback.isValueKnown(id)) ++count;
    }
    return count;
}

EngineScenes::Capture EngineScenes::capture(const Banks& banks) const {
    const auto& config = uses_.configSource.config();
    Capture result;
    for (int slot = 0; slot < AppConfig::slotCount; ++slot) {
        if (!covers(banks, slot)) continue;
        if (uses_.layerFeedback.isValueKnown(slot))
            result.rings[slot] = uses_.layerFeedback.value(slot);
        const auto& mapping = config.mappings[static_cast<std::size_t>(slot)];
        if (mapping.kind != TargetKind::none && !mapping.isLocked &&
            uses_.layerFeedback.indicator(slot)) {
            result.switchStates[slot] = *uses_.layerFeedback.indicator(slot);
        }
    }
    return result;
}

LEDSnapshot EngineScenes::saveSnapshot(std::optional<std::string> name, Banks banks,
                                       bool recallsTargets) {
    std::set<std::string> names;
    for (const auto& scene : *snapshots_) names.insert(scene.name);
    auto n = snapshots_->size();
    std::string numbered;
    do {
        ++n;
        numbered = "Scene " + std::to_string(n);
    } while (names.contains(numbered));

    auto captured = capture(banks);
    LEDSnapshot scene;
    scene.id = uses_.random.uuid();
    scene.name = name ? std::move(*name) : numbered;
    scene.rings = std::move(captured.rings);
    scene.switchStates = std::move(captured.switchStates);
    scene.banks = std::move(banks);
    scene.recallsTargets = recallsTargets;
    scene.takenAt = now2001();

    snapshots_.modify([&](auto& scenes) { scenes.push_back(scene); });
    setCurrentSnapshotID(scene.id);
    persistSnapshots();
    return scene;
}

void EngineScenes::restoreSnapshot(Uuid id) {
    const LEDSnapshot* found = snapshot(id);
    if (!found) return;
    // Target recalls may report back into the engine; work on a copy of the scene.
    const LEDSnapshot scene = *found;
    uses_.blinking.setLEDTestEnabled(false);

    for (const auto& [slot, value] : scene.rings) {
        if (isMainLayerSlot(slot) && scene.covers(slot)) recallRing(scene, slot, value);
    }
    if (scene.recallsTargets) {
        for (const auto& [slot, isOn] : scene.switchStates) {
            if (!isMainLayerSlot(slot) || !scene.covers(slot) || scene.rings.contains(slot)) {
                continue;
            }
            if (auto target = uses_.targets.target(slot)) target->recall(std::nullopt, isOn);
        }
    }
    uses_.feedback.resyncLEDs();
    setCurrentSnapshotID(id);
    persistSnapshots();
}

// A control with a target keeps showing its target's state unless the scene drives the target.
void EngineScenes::recallRing(const LEDSnapshot& scene, int slot, std::uint8_t value) {
    const EncoderMapping mapping = uses_.configSource.config().mapping(slot);
    if (mapping.kind != TargetKind::none) {
        const auto target = uses_.targets.target(slot);
        if (!scene.recallsTargets || !target) return;
        std::optional<bool> isOn;
        if (const auto s = scene.switchStates.find(slot); s != scene.switchStates.end()) {
            isOn = s->second;
        }
        target->recall(
            std::min(static_cast<double>(value), kHighestRecalledValue) / kHighestRecalledValue,
            isOn);
    }
    uses_.layerFeedback.setValue(slot, value);
    uses_.layerFeedback.setValueKnown(slot, true);
    uses_.uiRefresh.schedule();
    uses_.driver.ring(mapping, value, uses_.layers.activeID(slot) == slot);
}

void EngineScenes::updateSnapshot(Uuid id) {
    if (!snapshot(id)) return;
    snapshots_.modify([&](auto&) {
        LEDSnapshot& scene = *findSnapshot(id);
        auto captured = capture(scene.banks);
        scene.rings = std::move(captured.rings);
        scene.switchStates = std::move(captured.switchStates);
        scene.takenAt = now2001();
    });
    setCurrentSnapshotID(id);
    persistSnapshots();
}

namespace {

// The entries of `values` moved by `sources`; entries past the moved slots stay as they are.
template <typename Value>
std::map<int, Value> movedValues(const std::map<int, Value>& values,
                                 const std::vector<std::optional<int>>& sources) {
    std::map<int, Value> moved;
    for (std::size_t slot = 0; slot < sources.size(); ++slot) {
        if (!sources[slot]) continue;
        const auto found = values.find(*sources[slot]);
        if (found != values.end()) moved.emplace(static_cast<int>(slot), found->second);
    }
    for (const auto& [slot, value] : values) {
        if (slot < 0 || static_cast<std::size_t>(slot) >= sources.size()) moved[slot] = value;
    }
    return moved;
}

}  // namespace

void EngineScenes::moveSlots(const std::vector<std::optional<int>>& sources) {
    if (snapshots_->empty()) return;
    snapshots_.modify([&](std::vector<LEDSnapshot>& all) {
        for (LEDSnapshot& scene : all) {
            scene.rings = movedValues(scene.rings, sources);
            scene.switchStates = movedValues(scene.switchStates, sources);
        }
    });
    persistSnapshots();
}

void EngineScenes::setSnapshotBanks(Uuid id, Banks banks) {
    if (!snapshot(id)) return;
    snapshots_.modify([&](auto&) { findSnapshot(id)->banks = std::move(banks); });
    persistSnapshots();
}

void EngineScenes::setSnapshotRecallsTargets(Uuid id, bool recallsTargets) {
    if (!snapshot(id)) return;
    snapshots_.modify([&](auto&) { findSnapshot(id)->recallsTargets = recallsTargets; });
    persistSnapshots();
}

void EngineScenes::renameSnapshot(Uuid id, std::string name) {
    if (!snapshot(id)) return;
    snapshots_.modify([&](auto&) { findSnapshot(id)->name = std::move(name); });
    persistSnapshots();
}

void EngineScenes::deleteSnapshot(Uuid id) {
    snapshots_.modify(
        [&](auto& scenes) { std::erase_if(scenes, [&](const auto& s) { return s.id == id; }); });
    if (*currentSnapshotID_ == id) {
        setCurrentSnapshotID(snapshots_->empty() ? std::nullopt
                                                 : std::optional<Uuid>(snapshots_->back().id));
    }
    persistSnapshots();
}

void EngineScenes::loadSnapshots() {
    auto& defaults = uses_.defaults;
    const auto key = snapshotsKey();
    if (const auto stored = defaults.value(key)) {
        const auto text = defaults.documentValue(key);
        const Json json = text ? parseJson(*text) : Json();
        try {
            const LEDSnapshot::ReadDefaults fallbacks{[this] { return uses_.random.uuid(); },
                                                      now2001()};
            snapshots_ = LEDSnapshot::listFromJson(json, fallbacks);
            std::optional<Uuid> current;
            if (const auto idText = defaults.stringValue(currentSnapshotKey())) {
                current = Uuid::fromString(*idText);
            }
            if (!current || !snapshot(*current)) {
                current =
                    snapshots_->empty() ? std::nullopt : std::optional<Uuid>(snapshots_->back().id);
            }
            currentSnapshotID_ = current;
            return;
        } catch (const DecodingError& error) {
            // Kept aside, so that the next save, which replaces the list, loses nothing.
            if (const auto backup = UnreadableBackup::keep(defaults, key, *stored)) {
                log_.error("The scenes under {} could not be read ({}); they were kept under {}",
                           publicText(key), publicText(error.description()), publicText(*backup));
            }
        }
    }
    if (isMainTwister()) takeLegacySnapshot();
}

// The earlier version's one snapshot becomes the first scene.
void EngineScenes::takeLegacySnapshot() {
    auto& defaults = uses_.defaults;
    const auto text = defaults.documentValue(kLegacySnapshotKey);
    if (!text) return;
    const auto legacy = tryFromJson<LegacySnapshot>(parseJson(*text));
    if (!legacy) return;
    LEDSnapshot scene;
    scene.id = uses_.random.uuid();
    scene.name = "Snapshot 1";
    scene.rings = legacy->rings;
    scene.takenAt = legacy->takenAt;
    snapshots_ = std::vector<LEDSnapshot>{scene};
    currentSnapshotID_ = scene.id;
    persistSnapshots();
    // Only an engine that wrote the scene may drop the old record; another keeps it.
    if (uses_.connectsToHardware) defaults.remove(kLegacySnapshotKey);
}

void EngineScenes::setCurrentSnapshotID(std::optional<Uuid> id) {
    if (*currentSnapshotID_ == id) return;
    currentSnapshotID_ = id;
    uses_.feedback.showAppControls();
}

void EngineScenes::persistSnapshots() {
    if (!uses_.connectsToHardware) return;
    auto& defaults = uses_.defaults;
    Json list = Json::array();
    for (const auto& scene : *snapshots_) list.push_back(toJson(scene));
    try {
        defaults.setData(snapshotsKey(), snapshotsBytes(list.dump()));
    } catch (const Json::exception& error) {
        // A name that is not valid UTF-8 cannot be written; the stored list stays as it was.
        log_.error("The scenes could not be saved: {}", publicText(error.what()));
    }
    if (const auto& current = *currentSnapshotID_) {
        defaults.setString(currentSnapshotKey(), current->uuidString());
    } else {
        defaults.remove(currentSnapshotKey());
    }
}

}  // namespace veldrin
