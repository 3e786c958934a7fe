#include "Veldrin/UI/Models/Settings/UAConsoleSettingsModel.h"

#include <algorithm>
#include <set>
#include <utility>

#include "Veldrin/UI/Models/Settings/UAImportModel.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineControlMoves.h"
#include "VeldrinCore/Targets/UA/UAControlLabel.h"
#include "VeldrinCore/Targets/UA/UAMixerCatalog.h"

namespace veldrin {
namespace {

std::string uaJoined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

// The knob's place as the user counts it: 16 knobs to a bank, four banks to 64 slots, and
// further pages of 64 numbering their knobs on.
std::string uaKnobLabel(const AppConfig& config, std::int64_t slot) {
    const std::int64_t bank = (slot % 64) / 16;
    const std::int64_t knob = (slot / 64) * 16 + slot % 16 + 1;
    std::string label = config.bankName(bank) + " · Knob " + std::to_string(knob);
    const std::string name = config.mapping(slot).name;
    if (!name.empty()) label += " · " + name;
    return label;
}

}  // namespace

UAConsoleSettingsModel::UAConsoleSettingsModel(Services services) : services_(services) {}

std::string UAConsoleSettingsModel::connectionText(bool isConnected,
                                                   const std::vector<UAChannel>& channels) {
    if (!isConnected) return "Not running";
    const std::set<std::string> names = [&] {
        std::set<std::string> unique;
        for (const UAChannel& channel : channels) unique.insert(channel.deviceName);
        return unique;
    }();
    const std::string joined = uaJoined({names.begin(), names.end()}, ", ");
    if (joined.empty()) return "Connected";
    return "Connected · " + joined + " · " + std::to_string(channels.size()) + " channels";
}

std::optional<std::int64_t> UAConsoleSettingsModel::knobSlot(const AppConfig& config,
                                                             std::int64_t number) {
    for (auto numberOf : {&EncoderMapping::encoderCC, &EncoderMapping::pushCC}) {
        for (const EncoderMapping& mapping : config.mappings) {
            if (mapping.*numberOf == number) return mapping.id;
        }
    }
    return std::nullopt;
}

UAConsoleSettingsModel::ImportRow UAConsoleSettingsModel::importRow(
    const AppConfig& config, const UAMixerCatalog& catalog,
    const UAMidiControlImport::Entry& entry) {
    ImportRow row;
    if (const auto slot = knobSlot(config, entry.number)) {
        row.label = uaKnobLabel(config, *slot);
    } else {
        row.label = "MIDI " + std::to_string(entry.number) + " (no knob uses it)";
        row.labelIsSecondary = true;
    }
    const UAChannel* channel = catalog.channel(entry.channel);
    std::vector<std::string> controls;
    for (const std::string* control : {&entry.turn, &entry.push}) {
        if (!control->empty()) controls.push_back(UAControlLabel::label(*control, channel));
    }
    row.value = (channel ? channel->name : entry.channel) + " · " + uaJoined(controls, " / ");
    return row;
}

std::string UAConsoleSettingsModel::importButtonTitle(std::size_t count) {
    return "Import " + std::to_string(count) + (count == 1 ? " Knob" : " Knobs");
}

std::string UAConsoleSettingsModel::importedText(std::int64_t count) {
    return "Imported " + std::to_string(count) + (count == 1 ? " knob" : " knobs");
}

UAConsoleSettingsModel::Shown UAConsoleSettingsModel::shown() const {
    const UAMixerCatalog& catalog = services_.catalog;
    const UAImportModel& imports = services_.imports;
    const AppConfig& config = services_.engine.config();

    Shown shown;
    const bool connected = *catalog.isConnected();
    shown.connection = {connected ? StatusDot::green : StatusDot::off,
                        connectionText(connected, *catalog.channels())};
    shown.isLoading = *catalog.isLoading();
    shown.canReload = connected && !shown.isLoading;

    if (imports.error()) {
        shown.importError = *imports.error();
    } else if (!imports.presetPath()) {
        shown.importNote = kNoPreset;
    } else if (imports.entries().empty()) {
        const std::string& path = *imports.presetPath();
        const auto slash = path.find_last_of('/');
        shown.importNote = (slash == std::string::npos ? path : path.substr(slash + 1)) +
                           " has no Midi Fighter Twister mappings.";
    } else {
        for (const auto& entry : imports.entries()) {
            shown.rows.push_back(importRow(config, catalog, entry));
        }
        if (imports.importedCount()) shown.importedText = importedText(*imports.importedCount());
        shown.importButton = importButtonTitle(imports.entries().size());
    }
    if (imports.importedCount() && services_.workspace) {
        shown.uaMidiControl = UAImportModel::uaMidiControl(*services_.workspace);
    }
    return shown;
}

std::vector<Connection> UAConsoleSettingsModel::observe(const std::function<void()>& handler) {
    UAMixerCatalog& catalog = services_.catalog;
    auto call = [handler](const auto&) { handler(); };
    std::vector<Connection> connections;
    connections.push_back(catalog.channels().changed.connect(call));
    connections.push_back(catalog.isLoading().changed.connect(call));
    connections.push_back(catalog.isConnected().changed.connect(call));
    connections.push_back(services_.imports.changed.connect(handler));
    connections.push_back(services_.engine.publishedConfig().changed.connect(call));
    return connections;
}

void UAConsoleSettingsModel::appeared() {
    services_.catalog.watchConnection();
    services_.catalog.loadIfNeeded();
    services_.imports.scan(services_.engine.config());
}

void UAConsoleSettingsModel::reloadChannels() {
    services_.catalog.reload();
}

void UAConsoleSettingsModel::importKnobs() {
    const auto written =
        services_.engine.controlMoves().importUAMidiControl(services_.imports.entries());
    services_.imports.setImportedCount(static_cast<std::int64_t>(written.size()));
    services_.catalog.loadIfNeeded();
}

void UAConsoleSettingsModel::quit(const Workspace::RunningApplication& application) {
    if (services_.workspace) services_.workspace->quit(application.identifier);
}

}  // namespace veldrin
