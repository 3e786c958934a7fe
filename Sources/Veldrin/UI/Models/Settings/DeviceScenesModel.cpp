#include "Veldrin/UI/Models/Settings/DeviceScenesModel.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>
#include <utility>

#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineScenes.h"
#include "VeldrinCore/Platform/Clock.h"

namespace veldrin {

DeviceScenesModel::DeviceScenesModel(ControlEngine& engine, bool showsDevice, DateText dateText)
    : engine_(engine), showsDevice_(showsDevice), dateText_(std::move(dateText)) {}

std::string DeviceScenesModel::title() const {
    return showsDevice_ ? engine_.layout().shortName + " Scenes" : "Scenes";
}

std::vector<DeviceScenesModel::Row> DeviceScenesModel::rows() const {
    const EngineScenes& scenes = engine_.scenes();
    const std::optional<Uuid>& current = *scenes.currentSnapshotID();
    const AppConfig& config = engine_.config();
    std::vector<Row> rows;
    const auto& snapshots = *scenes.snapshots();
    for (auto scene = snapshots.rbegin(); scene != snapshots.rend(); ++scene) {
        Row row;
        row.id = scene->id;
        row.name = scene->name;
        row.isCurrent = current == scene->id;
        row.summary = std::to_string(scene->rings.size()) + " knobs · saved " +
                      (dateText_ ? dateText_(scene->takenAt) : dateText(scene->takenAt));
        row.deleteLabel = "Delete " + scene->name;
        for (int bank = 0; bank < kChips; ++bank) {
            const std::string name = config.bankName(bank);
            const bool included = !scene->banks || scene->banks->contains(bank);
            row.chips[static_cast<std::size_t>(bank)] = {
                bank, name, included,
                "Include " + name +
                    ". Removing a bank applies right away; an added bank is captured on the next "
                    "Update."};
        }
        row.recallsTargets = scene->recallsTargets;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<Connection> DeviceScenesModel::observe(const std::function<void()>& handler) {
    std::vector<Connection> connections;
    const EngineScenes& scenes = engine_.scenes();
    connections.push_back(
        scenes.snapshots().changed.connect([handler](const auto&) { handler(); }));
    connections.push_back(
        scenes.currentSnapshotID().changed.connect([handler](const auto&) { handler(); }));
    connections.push_back(
        engine_.publishedConfig().changed.connect([handler](const auto&) { handler(); }));
    return connections;
}

void DeviceScenesModel::newScene() {
    engine_.scenes().saveSnapshot(std::nullopt, std::nullopt, true);
}

void DeviceScenesModel::restore(const Uuid& id) {
    engine_.scenes().restoreSnapshot(id);
}

void DeviceScenesModel::update(const Uuid& id) {
    engine_.scenes().updateSnapshot(id);
}

void DeviceScenesModel::remove(const Uuid& id) {
    engine_.scenes().deleteSnapshot(id);
}

void DeviceScenesModel::rename(const Uuid& id, const std::string& name) {
    engine_.scenes().renameSnapshot(id, name);
}

void DeviceScenesModel::toggleBank(const Uuid& id, int bank) {
    const LEDSnapshot* scene = engine_.scenes().snapshot(id);
    if (!scene) return;
    engine_.scenes().setSnapshotBanks(id, toggled(scene->banks, bank));
}

void DeviceScenesModel::setRecallsTargets(const Uuid& id, bool recalls) {
    engine_.scenes().setSnapshotRecallsTargets(id, recalls);
}

bool DeviceScenesModel::showsDevice(const DeviceManager& devices) {
    return devices.available().size() > 1;
}

DeviceScenesModel::Banks DeviceScenesModel::toggled(const Banks& banks, int bank) {
    std::set<std::int64_t> covered = banks.value_or(std::set<std::int64_t>{0, 1, 2, 3});
    if (covered.contains(bank)) {
        covered.erase(bank);
    } else {
        covered.insert(bank);
    }
    const bool all = covered == std::set<std::int64_t>{0, 1, 2, 3};
    if (covered.empty() || all) return std::nullopt;
    return covered;
}

std::string DeviceScenesModel::dateText(double takenAt, const std::string& locale,
                                        const std::string& zone) {
    const icu::Locale rules =
        locale.empty() ? icu::Locale::getDefault() : icu::Locale::createCanonical(locale.c_str());
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kMedium, icu::DateFormat::kShort, rules));
    if (!format) return {};
    if (!zone.empty()) {
        format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
    }
    const UDate milliseconds = (takenAt + kSecondsFrom1970To2001) * 1000.0;
    icu::UnicodeString text;
    format->format(milliseconds, text);
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

}  // namespace veldrin
