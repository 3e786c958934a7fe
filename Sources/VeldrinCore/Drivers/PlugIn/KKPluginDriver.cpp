#include "VeldrinCore/Drivers/PlugIn/KKPluginDriver.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "VeldrinCore/Drivers/ControllerDriverHost.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

namespace {

// A control drives something: it is assigned and not locked.
bool isUsable(const EncoderMapping& mapping) {
    return mapping.isAssigned();
}

double pluginLevel(std::uint8_t raw) {
    return std::clamp(raw / 127.0, 0.0, 1.0);
}

}  // namespace

KKPluginDriver::KKPluginDriver(KKPluginDriverServices services)
    : layout_(makeLayout()),
      scheduler_(services.scheduler),
      link_(services.sockets, services.scheduler, std::move(services.socketPath)) {}

KKPluginDriver::~KKPluginDriver() {
    link_.onParameter = nullptr;
    link_.onConnected = nullptr;
    link_.onConnectionCountChange = nullptr;
}

ControllerLayout KKPluginDriver::makeLayout() {
    ControllerLayout layout;
    layout.deviceName = "Komplete Kontrol Plugin";
    layout.shortName = "KK Plugin";
    layout.bankCount = 4;
    layout.controlsPerBank = kPerBank;
    layout.columns = kPerBank;
    layout.controlKinds.assign(kPerBank, ControlKind::knobWithRing);
    layout.configKey = "VeldrinCore.config.kkPlugin.v1";
    layout.instance = 1;
    layout.presses = PressProfile::none();
    layout.hasSecondDisplay = false;
    return layout;
}

int KKPluginDriver::slot(int parameter) {
    return (parameter / kPerBank) * 16 + parameter % kPerBank;
}

std::optional<int> KKPluginDriver::parameter(int layerID) {
    if (layerID < 0) return std::nullopt;
    const int s = layerID % 256;
    const int knob = (s / 64) * 16 + s % 16;
    const int bank = (s % 64) / 16;
    if (knob >= kPerBank || bank >= 4) return std::nullopt;
    return knob + bank * kPerBank;
}

// Locale-independent, so a desktop set to a decimal comma still writes "0.5039".
std::string KKPluginDriver::formatValue(double value) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 4);
    return std::string(buffer, result.ptr);
}

void KKPluginDriver::start() {
    link_.onParameter = [this](std::int64_t index, double value) {
        parameterChanged(index, value);
    };
    link_.onConnected = [this](PluginLink::Connection& connection) { sendEverything(connection); };
    link_.onConnectionCountChange = [this](int count) { connectionsChanged(count); };
    link_.start();
}

void KKPluginDriver::stop() {
    link_.stop();
}

void KKPluginDriver::parameterChanged(std::int64_t parameter, double value) {
    if (parameter < 0 || parameter >= kParameters || !host()) return;
    const int p = static_cast<int>(parameter);
    messageText_ = "Parameter " + std::to_string(p + 1) + " · " +
                   std::to_string(std::lround(value * 100)) + "%";
    host()->controllerDidSend(ControllerEvent::Message{messageText_});
    if (!host()) return;
    host()->controllerDidSend(
        ControllerEvent::Turned{slot(p), static_cast<std::uint8_t>(std::lround(value * 127))});
}

void KKPluginDriver::connectionsChanged(int count) {
    const bool connected = count > 0;
    if (connected == reportedConnected_) return;
    reportedConnected_ = connected;
    if (!host()) return;
    if (connected) {
        const std::string text = std::to_string(count) + (count == 1 ? " plugin" : " plugins");
        host()->controllerDidSend(
            ControllerEvent::ConnectionChanged{MIDIConnectionState::connected(text, std::nullopt)});
    } else {
        host()->controllerDidSend(
            ControllerEvent::ConnectionChanged{MIDIConnectionState::disconnected()});
    }
}

void KKPluginDriver::sendEverything(PluginLink::Connection& connection) {
    if (!host()) return;
    std::vector<std::string> lines;
    lines.reserve(kParameters * 3 + 1);
    for (int p = 0; p < kParameters; ++p) {
        const ControlDisplay display = host()->controlDisplay(slot(p));
        const bool usable = isUsable(display.mapping);
        const std::string number = std::to_string(p);
        lines.push_back("name " + number + " " + (usable ? display.name : kNoName));
        lines.push_back("text " + number + " " +
                        (usable ? display.valueText.value_or("") : std::string()));
        lines.push_back("value " + number + " " +
                        formatValue(display.value ? pluginLevel(*display.value) : 0.0));
    }
    lines.emplace_back("sync");
    connection.send(lines);
}

void KKPluginDriver::queue(std::string line) {
    if (!reportedConnected_) return;
    pending_.push_back(std::move(line));
    if (!flushTask_.isActive()) flushTask_ = scheduler_.after(0, [this] { flush(); });
}

void KKPluginDriver::flush() {
    if (pending_.empty()) return;
    auto lines = std::exchange(pending_, {});
    lines.emplace_back("sync");
    for (PluginLink::Connection* connection : link_.connections()) connection->send(lines);
}

void KKPluginDriver::queueText(int parameter, const std::string& text) {
    auto& sent = sentTexts_[static_cast<std::size_t>(parameter)];
    if (sent == text) return;
    sent = text;
    queue("text " + std::to_string(parameter) + " " + text);
}

void KKPluginDriver::ring(const EncoderMapping& mapping, std::uint8_t value, bool isActive) {
    if (!isActive) return;
    const auto p = parameter(mapping.id);
    if (!p) return;
    queue("value " + std::to_string(*p) + " " + formatValue(pluginLevel(value)));
    if (!valueTexts_.contains(mapping.id)) queueText(*p, "");
}

void KKPluginDriver::valueText(const EncoderMapping& mapping,
                               const std::optional<std::string>& text, bool isActive) {
    if (text) {
        valueTexts_[mapping.id] = *text;
    } else {
        valueTexts_.erase(mapping.id);
    }
    if (!isActive) return;
    if (const auto p = parameter(mapping.id)) queueText(*p, text.value_or(""));
}

void KKPluginDriver::controlsChanged() {
    refreshTask_ = scheduler_.after(kRefreshDelay, [this] { refreshNames(); });
}

void KKPluginDriver::refreshNames() {
    for (int p = 0; p < kParameters; ++p) {
        if (!host()) return;
        const ControlDisplay display = host()->controlDisplay(slot(p));
        const bool usable = isUsable(display.mapping);
        const std::string name = usable ? display.name : kNoName;
        auto& sent = sentNames_[static_cast<std::size_t>(p)];
        if (sent != name) {
            sent = name;
            queue("name " + std::to_string(p) + " " + name);
        }
        if (!usable) queueText(p, "");
    }
}

}  // namespace veldrin
