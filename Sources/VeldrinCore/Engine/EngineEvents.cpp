#include "VeldrinCore/Engine/EngineEvents.h"

#include <algorithm>
#include <map>

#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineActions.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineFeedback.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Engine/EnginePushes.h"
#include "VeldrinCore/Engine/EngineTurns.h"
#include "VeldrinCore/Engine/EngineTwisterSettings.h"
#include "VeldrinCore/Engine/MappingRef.h"
#include "VeldrinCore/Foundation/Overloaded.h"
#include "VeldrinCore/Midi/MIDIValue.h"
#include "VeldrinCore/Model/ShiftButton.h"

namespace veldrin {

namespace {

// The port name both sides of a web controller's connection show.
constexpr const char* kWebPagePortName = "Web page";

// The Twister's side buttons: control changes 8–31 on the system channel, six per bank.
constexpr int kFirstSideButton = 8;
constexpr int kLastSideButton = 31;
constexpr int kSideButtonsPerBank = 6;

}  // namespace

void EngineEvents::controllerDidSend(const ControllerEvent& event) {
    auto& turns = engine_.turns();
    std::visit(
        Overloaded{
            [&](const ControllerEvent::ConnectionChanged& e) { connectionChanged(e.state); },
            [&](const ControllerEvent::Note& e) { note(e.text); },
            [&](const ControllerEvent::Message& e) { keepLastMessage(e.text); },
            [&](const ControllerEvent::Turned& e) { turns.turned(e.slot, e.raw); },
            [&](const ControllerEvent::Stepped& e) { turns.stepped(e.slot, e.delta); },
            [&](const ControllerEvent::SteppedSecond& e) { turns.steppedSecond(e.slot, e.delta); },
            [&](const ControllerEvent::TurnedShifted& e) {
                turns.turnedWithTwisterShift(e.slot, e.raw);
            },
            [&](const ControllerEvent::Pushed& e) { pushed(e.slot, e.isOn, false); },
            [&](const ControllerEvent::PushedShifted& e) { pushed(e.slot, e.isOn, true); },
            [&](const ControllerEvent::DeviceShifted& e) { deviceShifted(e.slots, e.isOn); },
            [&](const ControllerEvent::Touched& e) {
                if (AppConfig::isSlot(e.slot)) turns.markTouched(e.slot);
            },
            [&](const ControllerEvent::SoloPressed& e) { soloPressed(e.slot); },
            [&](const ControllerEvent::BankChanged& e) { engine_.banks().bankChanged(e.bank); },
            [&](const ControllerEvent::SettingsRead& e) {
                engine_.twister().read(e.settings, e.missing);
            },
            [&](const ControllerEvent::SettingsReadFailed& e) {
                engine_.twister().readFailed(e.reason);
            },
            [&](const ControllerEvent::ToggleShift&) {
                engine_.banks().setShifted(!engine_.isShifted());
            },
            [&](const ControllerEvent::SettingsReadStarted&) { engine_.twister().readStarted(); },
        },
        event.payload);
}

void EngineEvents::connectionChanged(const MIDIConnectionState& connection) {
    connection_ = connection;
    if (!connection.isConnected()) {
        engine_.pushes().cancelPressRepeats();
    } else {
        engine_.feedback().resyncLEDs();
        if (engine_.connectsToHardware()) engine_.driver().readSettings();
    }
    engine_.feedback().updateScreenMeters();
    engine_.feedback().updatePanChannels();
}

void EngineEvents::note(const std::optional<std::string>& text) {
    if (*deviceNote_ != text) deviceNote_ = text;
}

void EngineEvents::pushed(int slot, bool isOn, bool onShiftPage) {
    if (!AppConfig::isSlot(slot)) return;
    engine_.turns().markTouched(slot);
    std::optional<int> layer;
    if (onShiftPage && engine_.config().hasShiftLayer(slot)) layer = slot + AppConfig::slotCount;
    engine_.pushes().handlePush(isOn, engine_.config().mappings[static_cast<std::size_t>(slot)],
                                layer);
}

void EngineEvents::deviceShifted(const std::set<int>& slots, bool isOn) {
    auto& layers = engine_.layers();
    std::map<int, int> oldIDs;
    for (const int slot : slots) {
        if (AppConfig::isSlot(slot)) oldIDs[slot] = engine_.activeID(slot);
    }
    for (const auto& [slot, old] : oldIDs) layers.setDeviceShifted(slot, isOn);
    for (const auto& [slot, old] : oldIDs) {
        if (engine_.activeID(slot) != old) layers.layerChanged(slot, old);
    }
    engine_.driver().controlsChanged();
}

void EngineEvents::soloPressed(int slot) {
    if (!AppConfig::isSlot(slot)) return;
    engine_.turns().markTouched(slot);
    const EncoderMapping mapping = engine_.config().mapping(engine_.activeID(slot));
    if (!mapping.longPress.isNone()) {
        engine_.actions().perform(mapping.longPress, slot);
        return;
    }
    if (mapping.kind == TargetKind::none || mapping.isLocked) return;
    if (mapping.kind == TargetKind::uaConsole && !mapping.parameter.empty()) {
        engine_.actions().perform(GestureAction::uaToggle("Solo"), slot);
        return;
    }
    controllerDidSend(ControllerEvent::Pushed{slot, true});
    // A control in a toggle mode acts on every message, so one message is the whole press;
    // a release would act a second time and undo it.
    if (!isToggle(mapping.pushMode)) controllerDidSend(ControllerEvent::Pushed{slot, false});
}

bool EngineEvents::handleShiftButton(const ControllerButtonPress& press) {
    if (engine_.learningButton()) return learn(press);
    const auto& config = engine_.config();
    auto& banks = engine_.banks();
    if (matches(config.shiftButton, press)) {
        if (config.shiftButton->behavior == ShiftButton::Behavior::follows) {
            banks.setShifted(press.isOn);
        } else if (press.isOn) {
            banks.setShifted(!engine_.isShifted());
        }
        return true;
    }
    if (matches(config.meterButton, press)) {
        const bool meterView = banks.isMeterView();
        if (config.meterButton->behavior == ShiftButton::Behavior::follows) {
            banks.setMeterView(press.isOn);
        } else if (press.isOn) {
            banks.setMeterView(!meterView);
        }
        return true;
    }
    return false;
}

bool EngineEvents::learn(const ControllerButtonPress& press) {
    if (!press.isOn || press.isControlMessage) return false;
    const LearnableButton learning = *engine_.learningButton();
    engine_.cancelLearningButton();
    engine_.modifyConfig([&](AppConfig& config) {
        auto& button = learning == LearnableButton::meter ? config.meterButton : config.shiftButton;
        const auto behavior = button ? button->behavior : ShiftButton::Behavior::toggles;
        button = ShiftButton{press.channel, press.number, press.isNote, behavior};
    });
    return true;
}

bool EngineEvents::matches(const std::optional<ShiftButton>& button,
                           const ControllerButtonPress& press) const {
    if (!button || button->channel != press.channel || button->isNote != press.isNote) {
        return false;
    }
    if (button->number == press.number) return true;
    // A side button learned in one bank works in every bank.
    if (!engine_.layout().isTwister() || press.isNote ||
        press.channel != engine_.config().systemChannel) {
        return false;
    }
    const auto isSideButton = [](std::int64_t n) {
        return n >= kFirstSideButton && n <= kLastSideButton;
    };
    return isSideButton(button->number) && isSideButton(press.number) &&
           (button->number - kFirstSideButton) % kSideButtonsPerBank ==
               (press.number - kFirstSideButton) % kSideButtonsPerBank;
}

void EngineEvents::touch(int slot, bool isOn) {
    if (!AppConfig::isSlot(slot)) return;
    controllerDidSend(ControllerEvent::Pushed{slot, isOn});
}

void EngineEvents::touch(int slot, double value) {
    if (!AppConfig::isSlot(slot)) return;
    const double level = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    controllerDidSend(
        ControllerEvent::Turned{slot, static_cast<std::uint8_t>(MIDIValue::cc(level))});
    const int id = engine_.activeID(slot);
    if (!engine_.layerFeedback().isValueKnown(id) || engine_.isLEDTestEnabled()) return;
    const MappingRef mapping(engine_.config(), id);
    engine_.driver().ring(*mapping, engine_.layerFeedback().value(id),
                          engine_.layers().isActive(*mapping));
}

void EngineEvents::setWebControllerOpen(bool isOpen) {
    auto& driver = engine_.driver();
    if (!engine_.layout().isWebController() || !driver.host()) return;
    driver.host()->controllerDidSend(ControllerEvent::ConnectionChanged{
        isOpen ? MIDIConnectionState::connected(kWebPagePortName, kWebPagePortName)
               : MIDIConnectionState::disconnected()});
}

// Every incoming message passes here, so the text is copied into the holder's own buffer,
// which stops allocating once it has grown to a message's length.
void EngineEvents::keepLastMessage(std::string_view text) {
    auto& holder = engine_.lastMessage().text;
    if (holder.get() && *holder.get() == text) return;
    holder.modify([&](std::optional<std::string>& kept) {
        if (!kept) kept.emplace();
        kept->assign(text);
    });
}

ControlDisplay EngineEvents::controlDisplay(int slot) const {
    ControlDisplay display;
    if (slot < 0 || slot >= AppConfig::slotCount) return display;
    const int id = engine_.activeID(slot);
    display.mapping = engine_.config().mapping(id);
    if (!display.mapping.name.empty()) {
        display.name = display.mapping.name;
    } else if (engine_.controlLabel()) {
        display.name = engine_.controlLabel()(display.mapping);
    }
    if (engine_.layerFeedback().isValueKnown(id)) display.value = engine_.layerFeedback().value(id);
    display.valueText = engine_.layerFeedback().valueText(id);
    display.isOn = engine_.layerFeedback().indicator(id);
    display.isSilenced = engine_.layerFeedback().isSilenced(id);
    display.isAlerting = engine_.layerFeedback().isAlerting(id);
    display.second = engine_.feedback().secondValue(slot);
    return display;
}

}  // namespace veldrin
