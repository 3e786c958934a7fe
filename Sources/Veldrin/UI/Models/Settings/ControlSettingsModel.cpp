#include "Veldrin/UI/Models/Settings/ControlSettingsModel.h"

#include <algorithm>
#include <set>

#include "Veldrin/UI/Models/Common/TargetKindDisplay.h"
#include "Veldrin/UI/Models/Settings/TargetVisibility.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

namespace {

constexpr std::int64_t kLayerIDs = 512;
constexpr std::int64_t kSlots = 256;

std::string useText(const ControlEngine& engine, const EncoderMapping& mapping) {
    const std::int64_t slot = mapping.id % kSlots;
    std::string text = engine.layout().shortName + " · " +
                       engine.config().bankName(AppConfig::bankOfSlot(slot)) + " · " +
                       engine.layout().controlName(static_cast<int>(slot));
    if (mapping.isShiftLayer()) text += " (Shift)";
    if (!mapping.name.empty()) text += " — " + mapping.name;
    return text;
}

}  // namespace

ControlSettingsModel::ControlSettingsModel(ControlPage page, KeyValueStore& defaults,
                                           const DeviceManager* devices)
    : page_(page), defaults_(defaults), devices_(devices) {
    readSwitches();
    hiddenWatch_ = defaults_.changed.connect([this](const std::string& key) {
        if (key == TargetVisibility::kHiddenKey) readSwitches();
    });
}

std::string ControlSettingsModel::footer() const {
    const std::string hiding = kHidingFooter;
    return ControlPages::isExperimental(page_) ? kExperimentalFooter + hiding : hiding;
}

bool ControlSettingsModel::hasOwnSections(ControlPage page) {
    return page != ControlPage::shortcuts && page != ControlPage::commands &&
           page != ControlPage::wheels;
}

std::optional<std::string> ControlSettingsModel::hiddenValue() const {
    return defaults_.stringValue(TargetVisibility::kHiddenKey);
}

bool ControlSettingsModel::shown(TargetKind kind) const {
    return !TargetVisibility::hidden(hiddenValue()).contains(kind);
}

// The stored value is read afresh, so a change made elsewhere meanwhile is kept; names this
// version doesn't know are left out of what is written.
void ControlSettingsModel::setShown(TargetKind kind, bool shown) {
    std::set<TargetKind> hidden = TargetVisibility::hidden(hiddenValue());
    if (shown) {
        hidden.erase(kind);
    } else {
        hidden.insert(kind);
    }
    defaults_.setString(TargetVisibility::kHiddenKey, TargetVisibility::store(hidden));
}

void ControlSettingsModel::readSwitches() {
    const std::vector<TargetKind> kinds = ControlPages::kinds(page_);
    const std::set<TargetKind> hidden = TargetVisibility::hidden(hiddenValue());
    std::vector<Switch> switches;
    for (TargetKind kind : kinds) {
        const std::string label =
            kinds.size() == 1 ? std::string("Show in the Controls menu")
                              : "Show " + TargetKindDisplay::label(kind) + " in the Controls menu";
        switches.push_back({kind, label, !hidden.contains(kind)});
    }
    switches_ = std::move(switches);
}

void ControlSettingsModel::appeared() {
    readUses();
    if (!devices_) return;
    // Units come and go: each change of the list follows the new engines' configurations.
    enginesWatch_ = devices_->engines().changed.connect([this](const auto&) {
        readUses();
        followConfigurations();
    });
    followConfigurations();
}

void ControlSettingsModel::disappeared() {
    enginesWatch_.disconnect();
    configWatches_.clear();
}

void ControlSettingsModel::followConfigurations() {
    configWatches_.clear();
    for (ControlEngine* engine : *devices_->engines()) {
        configWatches_.push_back(
            engine->publishedConfig().changed.connect([this](const AppConfig&) { readUses(); }));
    }
}

void ControlSettingsModel::readUses() {
    uses_ = devices_ ? uses(page_, *devices_->engines()) : std::vector<Use>{};
}

std::vector<ControlSettingsModel::Use> ControlSettingsModel::listedUses() const {
    const std::vector<Use>& all = *uses_;
    const auto count = std::min(all.size(), kListedUses);
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count)};
}

std::string ControlSettingsModel::noUsesText() const {
    if (TargetKindDisplay::unavailableReason(enumEntry(page_).firstKind)) {
        return "None: no knob can run one on Linux.";
    }
    return "None yet: pick " + std::string(title()) + " in a knob's Controls menu.";
}

std::vector<ControlSettingsModel::Use> ControlSettingsModel::uses(
    ControlPage page, const std::vector<ControlEngine*>& engines) {
    const std::vector<TargetKind> kinds = ControlPages::kinds(page);
    std::vector<Use> found;
    for (const ControlEngine* engine : engines) {
        const AppConfig& config = engine->config();
        for (std::int64_t layerID = 0; layerID < kLayerIDs; ++layerID) {
            const EncoderMapping mapping = config.mapping(layerID);
            if (mapping.kind == TargetKind::none || mapping.isLocked) continue;
            if (std::find(kinds.begin(), kinds.end(), mapping.kind) == kinds.end()) continue;
            found.push_back({engine->layout().shortName + "." + std::to_string(layerID),
                             useText(*engine, mapping)});
        }
    }
    return found;
}

}  // namespace veldrin
