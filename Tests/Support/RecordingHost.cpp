#include "Support/RecordingHost.h"

#include <sstream>

namespace veldrin::test {

void RecordingHost::controllerDidSend(const ControllerEvent& event) {
    using E = ControllerEvent;
    auto slotLine = [](const char* name, int slot, auto value) {
        return std::string(name) + " " + std::to_string(slot) + " " + std::to_string(value);
    };
    if (const auto* e = event.as<E::ConnectionChanged>()) {
        events_.push_back(e->state.isConnected() ? "connected" : "disconnected");
    } else if (const auto* e = event.as<E::Message>()) {
        events_.push_back("message " + std::string(e->text));
    } else if (const auto* e = event.as<E::Turned>()) {
        events_.push_back(slotLine("turned", e->slot, int(e->raw)));
    } else if (const auto* e = event.as<E::TurnedShifted>()) {
        events_.push_back(slotLine("turnedShifted", e->slot, int(e->raw)));
    } else if (const auto* e = event.as<E::Pushed>()) {
        events_.push_back("pushed " + std::to_string(e->slot) + (e->isOn ? " on" : " off"));
    } else if (const auto* e = event.as<E::PushedShifted>()) {
        events_.push_back("pushedShifted " + std::to_string(e->slot) + (e->isOn ? " on" : " off"));
    } else if (const auto* e = event.as<E::Stepped>()) {
        std::ostringstream line;
        line << "stepped " << e->slot << " " << e->delta;
        events_.push_back(line.str());
    } else if (const auto* e = event.as<E::DeviceShifted>()) {
        events_.push_back("deviceShifted " + std::to_string(e->slots.size()) + " slots" +
                          (e->isOn ? " on" : " off"));
    } else if (const auto* e = event.as<E::Touched>()) {
        events_.push_back("touched " + std::to_string(e->slot));
    } else if (const auto* e = event.as<E::BankChanged>()) {
        events_.push_back("bankChanged " + std::to_string(e->bank));
    } else if (event.as<E::SettingsReadStarted>()) {
        events_.push_back("settingsReadStarted");
    } else if (const auto* e = event.as<E::SettingsRead>()) {
        lastSettings = e->settings;
        events_.push_back("settingsRead missing " + std::to_string(e->missing));
    } else if (const auto* e = event.as<E::SettingsReadFailed>()) {
        events_.push_back("settingsReadFailed " + e->reason);
    } else {
        events_.push_back("event " + std::to_string(event.payload.index()));
    }
}

}  // namespace veldrin::test
