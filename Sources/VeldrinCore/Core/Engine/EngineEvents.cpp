#include "VeldrinCore/Core/Engine/EngineEvents.h"

#include "VeldrinCore/Core/ControlEngine.h"
#include "VeldrinCore/Core/Engine/EngineFeedback.h"

namespace veldrin {

namespace {

template <typename... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <typename... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace

void EngineEvents::controllerDidSend(const ControllerEvent& event) {
    auto& state = engine_.mutableState();
    std::visit(
        Overloaded{
            [&](const ControllerEvent::ConnectionChanged& e) { connectionChanged(e.state); },
            [&](const ControllerEvent::Note& e) { state.deviceNote = e.text; },
            [&](const ControllerEvent::Message& e) {
                engine_.lastMessage().text = std::string(e.text);
            },
            [&](const ControllerEvent::Touched& e) { engine_.feedback().markTouched(e.slot); },
            [](const auto&) {},
        },
        event.payload);
}

void EngineEvents::connectionChanged(const MIDIConnectionState& connection) {
    engine_.mutableState().connection = connection;
    if (connection.isConnected()) engine_.feedback().resyncLEDs();
}

ControlDisplay EngineEvents::controlDisplay(int slot) const {
    ControlDisplay display;
    if (slot < 0 || slot >= AppConfig::slotCount) return display;
    const auto& state = engine_.state();
    const int id = engine_.activeID(slot);
    display.mapping = engine_.config().mapping(id);
    if (!display.mapping.name.empty()) {
        display.name = display.mapping.name;
    } else if (engine_.controlLabel()) {
        display.name = engine_.controlLabel()(display.mapping);
    }
    if (state.valueKnown[id]) display.value = state.values[id];
    display.valueText = state.valueTexts[id];
    display.isOn = state.indicators[id];
    display.isSilenced = state.silencedIDs.contains(id);
    display.isAlerting = state.blinkingIDs.contains(id);
    display.second = engine_.feedback().secondValue(slot);
    return display;
}

bool EngineEvents::handleShiftButton(const ControllerButtonPress&) {
    return false;
}

}  // namespace veldrin
