#include "Veldrin/UI/Models/Settings/ControllerPageModel.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "VeldrinCore/Devices/ControllerLearner.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineControlMoves.h"

namespace veldrin {

namespace {

// A stored factor off the list, as its menu's title: "1.25×".
std::string factorTitle(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g\u00D7", value);
    return text;
}

}  // namespace

ControllerPageModel::ControllerPageModel(Services services) : services_(std::move(services)) {}

std::string ControllerPageModel::ownDescriptionNote(const std::string& path) {
    return "Your own description of this device (" +
           std::filesystem::path(path).filename().string() +
           ") is used instead of the one built into Veldrin, which may know more of its controls "
           "and lights.";
}

bool ControllerPageModel::isDescribed() const {
    return services_.engine.controlMoves().deviceDescription().has_value();
}

bool ControllerPageModel::canEditControls() const {
    const auto description = services_.engine.controlMoves().deviceDescription();
    return description && ControllerLearner::canEdit(description->profile, description->file,
                                                     services_.devicesFolder);
}

ControllerPageModel::SpeedMenu ControllerPageModel::speedMenu(double current,
                                                              double AppConfig::*field) const {
    SpeedMenu menu{factorTitle(current), {}};
    ControlEngine* engine = &services_.engine;
    for (const Speed& speed : kSpeeds) {
        // Only an exact match is ticked: a factor stored elsewhere ticks nothing.
        const bool chosen = speed.value == current;
        if (chosen) menu.title = speed.title;
        menu.entries.push_back(
            MenuEntry::toggle(speed.title, chosen, [engine, field, value = speed.value] {
                if (engine->config().*field == value) return;
                engine->modifyConfig([&](AppConfig& config) { config.*field = value; });
            }));
    }
    return menu;
}

ControllerPageModel::Shown ControllerPageModel::shown() const {
    const ControlEngine& engine = services_.engine;
    const ControllerLayout& layout = engine.layout();
    const AppConfig& config = engine.config();
    Shown shown;
    shown.isTwister = layout.isTwister();
    shown.deviceName = layout.deviceName;
    shown.status = engine.isConnected() ? SettingsStatus{StatusDot::green, "Connected"}
                                        : SettingsStatus{StatusDot::off, "Not connected"};
    if (const auto own = engine.controlMoves().descriptionReplacingBuiltIn()) {
        shown.ownDescriptionNote = ownDescriptionNote(*own);
        if (builtIn_.chosen) shown.trashNote = kMovedToTrash;
        if (builtIn_.failure) shown.trashFailure = kTrashFailed + *builtIn_.failure;
    }
    shown.canEditControls = canEditControls();
    shown.showsLPD8 = engine.controlMoves().lpd8Hardware() != nullptr;
    shown.canExportController = isDescribed();
    shown.pairingName = engine.controlMoves().pairingName();
    shown.isPaired = shown.pairingName && engine.controlMoves().isPaired();
    if (layout.hasEndlessKnobs()) {
        shown.knobSpeed = speedMenu(config.knobSensitivity, &AppConfig::knobSensitivity);
    }
    shown.wheelSpeed = speedMenu(config.wheelSensitivity, &AppConfig::wheelSensitivity);
    shown.speedFooter = layout.hasEndlessKnobs() ? kSpeedFooterKnobs : kSpeedFooterWheels;
    return shown;
}

std::vector<Connection> ControllerPageModel::observe(const std::function<void()>& handler) {
    ControlEngine& engine = services_.engine;
    std::vector<Connection> connections;
    connections.push_back(
        engine.publishedConfig().changed.connect([handler](const auto&) { handler(); }));
    connections.push_back(
        engine.connection().changed.connect([handler](const auto&) { handler(); }));
    return connections;
}

void ControllerPageModel::useBuiltIn() {
    const auto own = services_.engine.controlMoves().descriptionReplacingBuiltIn();
    if (!own || !services_.moveToTrash) return;
    const auto failure = services_.moveToTrash(*own);
    if (!failure) {
        builtIn_ = {true, std::nullopt};
    } else if (!builtIn_.chosen) {
        // Once the file went to the Trash, a press that finds it gone says nothing new.
        builtIn_.failure = failure;
    }
}

void ControllerPageModel::showFile() {
    const auto own = services_.engine.controlMoves().descriptionReplacingBuiltIn();
    if (own && services_.revealFile) services_.revealFile(*own);
}

void ControllerPageModel::editControls() {
    if (!canEditControls() || !services_.show) return;
    services_.show(SettingsPage::editController(services_.engine.layout().shortName));
}

void ControllerPageModel::exportController() {
    if (isDescribed() && services_.sharing.exportController) {
        services_.sharing.exportController(services_.engine);
    }
}

void ControllerPageModel::exportSetup() {
    if (services_.sharing.exportSetup) services_.sharing.exportSetup(services_.engine);
}

void ControllerPageModel::importFile() {
    if (services_.sharing.chooseAndImport) services_.sharing.chooseAndImport();
}

void ControllerPageModel::setPaired(bool paired) {
    if (!services_.engine.controlMoves().pairingName()) return;
    services_.engine.controlMoves().setPaired(paired);
}

}  // namespace veldrin
