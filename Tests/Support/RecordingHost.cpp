#include "Support/RecordingHost.h"

#include <sstream>

namespace veldrin::test {

void RecordingHost::controllerDidSend(const ControllerEvent& event) {
    using E = ControllerEvent;
    auto slotLine = [](const char* name, int slot, auto value) {
        return std::string(name) + " " + std::to_string(slot) + " " + std::to_string(value);
    };
    if (const auto* connection = event.as<E::ConnectionChanged>()) {
        events_.push_back(connection->state.isConnected() ? "connected" : "disconnected");
    } else if (const auto* message = event.as<E::Message>()) {
        events_.push_back("message " + std::string(message->text));
    } else if (const auto* turned = event.as<E::Turned>()) {
        events_.push_back(slotLine("turned", turned->slot, int(turned->raw)));
    } else if (const auto* shifted = event.as<E::TurnedShifted>()) {
        events_.push_back(slotLine("turnedShifted", shifted->slot, int(shifted->raw)));
    } else if (const auto* pushed = event.as<E::Pushed>()) {
        events_.push_back("pushed " + std::to_string(pushed->slot) +
                          (pushed->isOn ? " on" : " off"));
    } else if (const auto* pushedShifted = event.as<E::PushedShifted>()) {
        events_.push_back("pushedShifted " + std::to_string(pushedShifted->slot) +
                          (pushedShifted->isOn ? " on" : " off"));
    } else if (const auto* stepped = event.as<E::Stepped>()) {
        std::ostringstream line;
        line << "stepped " << stepped->slot << " " << stepped->delta;
        events_.push_back(line.str());
    } else if (const auto* deviceShifted = event.as<E::DeviceShifted>()) {
        events_.push_back("deviceShifted " + std::to_string(deviceShifted->slots.size()) +
                          " slots" + (deviceShifted->isOn ? " on" : " off"));
    } else if (const auto* touched = event.as<E::Touched>()) {
        events_.push_back("touched " + std::to_string(touched->slot));
    } else if (const auto* bank = event.as<E::BankChanged>()) {
        events_.push_back("bankChanged " + std::to_string(bank->bank));
    } else if (event.as<E::SettingsReadStarted>()) {
        events_.push_back("settingsReadStarted");
    } else if (const auto* read = event.as<E::SettingsRead>()) {
        lastSettings = read->settings;
        events_.push_back("settingsRead missing " + std::to_string(read->missing));
    } else if (const auto* failed = event.as<E::SettingsReadFailed>()) {
        events_.push_back("settingsReadFailed " + failed->reason);
    } else {
        events_.push_back("event " + std::to_string(event.payload.index()));
    }
}

}  // namespace veldrin::test
