#include "Veldrin/UI/Models/Settings/LiveSettingsModel.h"

#include <algorithm>

#include "Veldrin/UI/Models/Settings/ControllerChoice.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineAutoMap.h"
#include "VeldrinCore/Targets/Live/AbletonLive.h"

namespace veldrin {
namespace {

struct ScriptRow {
    const char* text;
    const char* button;
};

ScriptRow scriptRow(LiveScriptInstaller::ScriptState state) {
    switch (state) {
        case LiveScriptInstaller::ScriptState::missing:
            return {"Not installed", "Install"};
        case LiveScriptInstaller::ScriptState::outdated:
            return {"An older version is installed", "Update"};
        case LiveScriptInstaller::ScriptState::installed:
            return {"Installed in Live's User Library", "Show"};
    }
    return {"Not installed", "Install"};
}

std::string selectedText(const AbletonLive& live) {
    if (live.deviceName->empty()) return *live.deviceTrackName;
    return *live.deviceTrackName + " · " + *live.deviceName;
}

// The first parameters as "1 Cutoff   2 Res   …".
std::string parameterList(const std::vector<AbletonLiveParameter>& parameters, std::size_t count) {
    std::string text;
    const std::size_t listed = std::min(count, parameters.size());
    for (std::size_t i = 0; i < listed; ++i) {
        if (i > 0) text += "   ";
        text += std::to_string(i + 1) + " " + parameters[i].name;
    }
    return text;
}

}  // namespace

LiveSettingsModel::LiveSettingsModel(Services services)
    : services_(std::move(services)),
      use_([live = &services_.live] { live->retain(); },
           [live = &services_.live] { live->release(); }) {}

LiveSettingsModel::Shown LiveSettingsModel::shown() const {
    const AbletonLive& live = services_.live;
    Shown shown;
    const bool connected = *live.isConnected;
    shown.status = connected ? SettingsStatus{StatusDot::green, "Connected"}
                             : SettingsStatus{StatusDot::off, "Waiting for Ableton Live"};
    const ScriptRow row = scriptRow(scriptState_);
    shown.scriptText = row.text;
    shown.scriptButton = row.button;
    shown.error = error_;
    if (connected) {
        shown.selected = selectedText(live);
        if (!live.parameters->empty()) {
            shown.parameters = parameterList(*live.parameters, kListedParameters);
        }
    }

    const ControllerChoice controllers(services_.devices, device_);
    const ControlEngine* engine = controllers.engine();
    if (!engine) return shown;
    shown.hasController = true;
    shown.controllerTitles = controllers.titles();
    shown.controllerNames = controllers.shortNames();
    shown.controller = controllers.index();
    shown.bankTitles = controllers.bankTitles();
    shown.bank = controllers.bank(bank_);
    const auto knobs = engine->autoMap().smartControlSlots(shown.bank, 0, kKnobs).size();
    shown.canMap = knobs > 0;
    shown.knobsText = knobs == 0
                          ? std::string(kNoKnobs)
                          : std::to_string(knobs) + " knobs: parameters 1–" + std::to_string(knobs);
    shown.done = done_;
    return shown;
}

std::vector<Connection> LiveSettingsModel::observe(const std::function<void()>& handler) {
    AbletonLive& live = services_.live;
    std::vector<Connection> connections;
    connections.push_back(live.isConnected.changed.connect([handler](bool) { handler(); }));
    connections.push_back(
        live.deviceName.changed.connect([handler](const std::string&) { handler(); }));
    connections.push_back(
        live.deviceTrackName.changed.connect([handler](const std::string&) { handler(); }));
    connections.push_back(live.parameters.changed.connect(
        [handler](const std::vector<AbletonLiveParameter>&) { handler(); }));
    return connections;
}

void LiveSettingsModel::appeared() {
    use_.shown();
    scriptState_ = services_.script.scriptState();
}

void LiveSettingsModel::disappeared() {
    use_.hidden();
}

void LiveSettingsModel::pressScriptButton() {
    if (scriptState_ == ScriptState::installed) {
        if (services_.revealFolder) services_.revealFolder(services_.script.scriptFolder());
    } else {
        install();
    }
}

void LiveSettingsModel::install() {
    if (auto failure = services_.script.installScript()) {
        error_ = "Couldn't install it: " + *failure;
    } else {
        error_.reset();
    }
    // Whatever happened, the row shows the state the files are really in.
    scriptState_ = services_.script.scriptState();
}

void LiveSettingsModel::chooseController(const std::string& shortName) {
    device_ = shortName;
    done_.reset();
}

void LiveSettingsModel::chooseBank(int bank) {
    bank_ = bank;
    done_.reset();
}

void LiveSettingsModel::mapDeviceParameters() {
    const ControllerChoice controllers(services_.devices, device_);
    ControlEngine* engine = controllers.engine();
    if (!engine) return;
    const int bank = controllers.bank(bank_);
    const auto slots = engine->autoMap().mapLiveParameters(bank, 0, kKnobs);
    if (slots.empty()) return;
    // The new knobs need the link whether or not this page stays open.
    services_.live.retain();
    done_ = engine->layout().deviceName + " " + engine->config().bankName(bank) +
            ": parameters 1–" + std::to_string(slots.size()) +
            " of whatever device is selected in Live.";
}

}  // namespace veldrin
