#include "Veldrin/UI/Models/Settings/TwisterSettingsModel.h"

#include <utility>

#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineTwisterSettings.h"
#include "VeldrinCore/Platform/Clock.h"

namespace veldrin {

namespace {

std::int64_t AppConfig::*field(TwisterSettingsModel::Channel channel) {
    switch (channel) {
        case TwisterSettingsModel::Channel::encoders:
            return &AppConfig::encoderChannel;
        case TwisterSettingsModel::Channel::pushSwitches:
            return &AppConfig::pushChannel;
        case TwisterSettingsModel::Channel::system:
            return &AppConfig::systemChannel;
        case TwisterSettingsModel::Channel::hardwareShift:
            break;
    }
    return &AppConfig::hardwareShiftChannel;
}

std::string portName(const std::optional<std::string>& name) {
    return name ? *name : std::string(TwisterSettingsModel::kNoMessage);
}

}  // namespace

TwisterSettingsModel::TwisterSettingsModel(Services services) : services_(std::move(services)) {}

const char* TwisterSettingsModel::title(Channel channel) {
    switch (channel) {
        case Channel::encoders:
            return "Encoders";
        case Channel::pushSwitches:
            return "Push switches";
        case Channel::system:
            return "Bank changes (system)";
        case Channel::hardwareShift:
            break;
    }
    return "Twister's own shift";
}

std::string TwisterSettingsModel::channelTitle(std::int64_t channel) {
    return "Channel " + std::to_string(channel);
}

std::string TwisterSettingsModel::knobName(const AppConfig& config, int slot) {
    const int bank = (slot % 64) / 16;
    const int control = (slot / 64) * 16 + slot % 16;
    std::string name =
        "Bank " + std::to_string(bank + 1) + " \u00B7 Knob " + std::to_string(control + 1);
    if (AppConfig::isSlot(slot)) {
        const std::string& own = config.mapping(slot).name;
        if (!own.empty()) name += " (" + own + ")";
    }
    return name;
}

std::string TwisterSettingsModel::lastMessageText(const std::optional<std::string>& text) {
    return text ? *text : std::string(kNoMessage);
}

std::string TwisterSettingsModel::readText() const {
    const ControlEngine& engine = services_.engine;
    const TwisterReadState& state = *engine.twister().readState();
    switch (state.phase) {
        case TwisterReadState::Phase::reading:
            return "Reading\u2026";
        case TwisterReadState::Phase::failed:
            return state.failure;
        case TwisterReadState::Phase::idle:
            break;
    }
    if (const auto& settings = *engine.twister().settings()) {
        const double date = settings->readAt + kSecondsFrom1970To2001;
        return "Read at " + (services_.shortTime ? services_.shortTime(date) : std::string());
    }
    return engine.isConnected() ? "Not read yet" : "Not connected";
}

TwisterSettingsModel::Shown TwisterSettingsModel::shown() const {
    const ControlEngine& engine = services_.engine;
    const AppConfig& config = engine.config();
    const MIDIConnectionState& connection = *engine.connection();
    Shown shown;
    if (const auto* ports = connection.connection()) {
        shown.status = {StatusDot::green, "Connected"};
        shown.statusDetail = "In: " + portName(ports->input) + "\nOut: " + portName(ports->output);
    } else {
        shown.status = {StatusDot::off, "Not found"};
        shown.statusDetail = "No Midi Fighter Twister found. Check the USB cable, then Rescan.";
    }
    shown.readText = readText();
    shown.canReadAgain = connection.isConnected() &&
                         engine.twister().readState()->phase != TwisterReadState::Phase::reading;
    for (const TwisterProblem& problem : engine.twisterProblems()) {
        Problem row{std::nullopt, problem.text};
        if (problem.slot) row.knob = knobName(config, *problem.slot);
        shown.problems.push_back(std::move(row));
    }
    shown.isRead = *engine.twister().settings() != nullptr;
    for (std::size_t i = 0; i < kChannels.size(); ++i) {
        shown.channels[i] = config.*field(kChannels[i]);
        if (shown.isRead) {
            shown.readRows.emplace_back(title(kChannels[i]), channelTitle(shown.channels[i]));
        }
    }
    if (shown.isRead) {
        shown.readRows.emplace_back("Indicator brightness",
                                    std::to_string(config.indicatorBrightness));
        shown.readRows.emplace_back("RGB brightness", std::to_string(config.rgbBrightness));
    }
    shown.indicatorBrightness = config.indicatorBrightness;
    shown.syncBank = config.syncBankToTwister;
    shown.canRestoreFactory = shown.channels != kFactoryChannels;
    return shown;
}

std::vector<Connection> TwisterSettingsModel::observe(const std::function<void()>& handler) {
    ControlEngine& engine = services_.engine;
    std::vector<Connection> connections;
    connections.push_back(
        engine.publishedConfig().changed.connect([handler](const auto&) { handler(); }));
    connections.push_back(
        engine.connection().changed.connect([handler](const auto&) { handler(); }));
    connections.push_back(
        engine.twister().settings().changed.connect([handler](const auto&) { handler(); }));
    connections.push_back(
        engine.twister().readState().changed.connect([handler](const auto&) { handler(); }));
    return connections;
}

void TwisterSettingsModel::rescan() {
    if (services_.rescanMIDI) services_.rescanMIDI();
}

void TwisterSettingsModel::readAgain() {
    if (!shown().canReadAgain) return;
    services_.engine.readTwisterSettings();
}

void TwisterSettingsModel::setChannel(Channel channel, std::int64_t value) {
    if (value < 1 || value > 16 || services_.engine.config().*field(channel) == value) return;
    services_.engine.modifyConfig([&](AppConfig& config) { config.*field(channel) = value; });
}

void TwisterSettingsModel::setIndicatorBrightness(std::int64_t value) {
    if (value < 0 || value > 127 || services_.engine.config().indicatorBrightness == value) return;
    services_.engine.modifyConfig([&](AppConfig& config) { config.indicatorBrightness = value; });
}

void TwisterSettingsModel::setSyncBank(bool on) {
    if (services_.engine.config().syncBankToTwister == on) return;
    services_.engine.modifyConfig([&](AppConfig& config) { config.syncBankToTwister = on; });
}

void TwisterSettingsModel::restoreFactory() {
    for (std::size_t i = 0; i < kChannels.size(); ++i) {
        const auto channel = kChannels[i];
        services_.engine.modifyConfig(
            [&](AppConfig& config) { config.*field(channel) = kFactoryChannels[i]; });
    }
}

}  // namespace veldrin
