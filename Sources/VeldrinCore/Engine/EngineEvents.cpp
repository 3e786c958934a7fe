#include "VeldrinCore/Engine/EngineEvents.h"

#include <algorithm>
#include <map>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Drivers/ControllerDriverHost.h"
#include "VeldrinCore/Engine/EngineActions.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineFeedback.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Engine/EngineMeters.h"
#include "VeldrinCore/Engine/EnginePans.h"
#include "VeldrinCore/Engine/EnginePushes.h"
#include "VeldrinCore/Engine/EngineTurns.h"
#include "VeldrinCore/Engine/EngineTwisterSettings.h"
#include "VeldrinCore/Engine/LayerFeedback.h"
#include "VeldrinCore/Engine/MappingRef.h"
#include "VeldrinCore/Foundation/Overloaded.h"
#include "VeldrinCore/Midi/LastMIDIMessage.h"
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
    auto& turns = uses_.turns;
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
            [&](const ControllerEvent::BankChanged& e) { uses_.banks.bankChanged(e.bank); },
            [&](const ControllerEvent::SettingsRead& e) {
                uses_.twister.read(e.settings, e.missing);
            },
            [&](const ControllerEvent::SettingsReadFailed& e) {
                uses_.twister.readFailed(e.reason);
            },
            [&](const ControllerEvent::ToggleShift&) {
                uses_.banks.setShifted(!uses_.layers.isShifted());
            },
            [&](const ControllerEvent::SettingsReadStarted&) { uses_.twister.readStarted(); },
        },
        event.payload);
}

void EngineEvents::connectionChanged(const MIDIConnectionState& connection) {
    uses_.connection = connection;
    if (!connection.isConnected()) {
        uses_.pushes.cancelPressRepeats();
    } else {
        uses_.feedback.resyncLEDs();
        if (uses_.connectsToHardware) uses_.driver.readSettings();
    }
    uses_.meters.updateScreenMeters();
    uses_.pans.updatePanChannels();
}

void EngineEvents::note(const std::optional<std::string>& text) {
    if (*deviceNote_ != text) deviceNote_ = text;
}

void EngineEvents::pushed(int slot, bool isOn, bool onShiftPage) {
    if (!AppConfig::isSlot(slot)) return;
    uses_.turns.markTouched(slot);
    std::optional<int> layer;
    if (onShiftPage && uses_.configSource.config().hasShiftLayer(slot))
        layer = slot + AppConfig::slotCount;
    uses_.pushes.handlePush(
        isOn, uses_.configSource.config().mappings[static_cast<std::size_t>(slot)], layer);
}

void EngineEvents::deviceShifted(const std::set<int>& slots, bool isOn) {
    auto& layers = uses_.layers;
    std::map<int, int> oldIDs;
    for (const int slot : slots) {
        if (AppConfig::isSlot(slot)) oldIDs[slot] = uses_.layers.activeID(slot);
    }
    for (const auto& [slot, old] : oldIDs) layers.setDeviceShifted(slot, isOn);
    for (const auto& [slot, old] : oldIDs) {
        if (uses_.layers.activeID(slot) != old) uses_.turns.layerChanged(slot, old);
    }
    uses_.driver.controlsChanged();
}

void EngineEvents::soloPressed(int slot) {
    if (!AppConfig::isSlot(slot)) return;
    uses_.turns.markTouched(slot);
    const EncoderMapping mapping = uses_.configSource.config().mapping(uses_.layers.activeID(slot));
    if (!mapping.longPress.isNone()) {
        uses_.actions.perform(mapping.longPress, slot);
        return;
    }
    if (mapping.kind == TargetKind::none || mapping.isLocked) return;
    if (mapping.kind == TargetKind::uaConsole && !mapping.parameter.empty()) {
        uses_.actions.perform(GestureAction::uaToggle("Solo"), slot);
        return;
    }
    controllerDidSend(ControllerEvent::Pushed{slot, true});
    // A control in a toggle mode acts on every message, so one message is the whole press;
    // a release would act a second time and undo it.
    if (!isToggle(mapping.pushMode)) controllerDidSend(ControllerEvent::Pushed{slot, false});
}

bool EngineEvents::handleShiftButton(const ControllerButtonPress& press) {
    if (*uses_.learningButton) return learn(press);
    const auto& config = uses_.configSource.config();
    auto& banks = uses_.banks;
    if (matches(config.shiftButton, press)) {
        if (config.shiftButton->behavior == ShiftButton::Behavior::follows) {
            banks.setShifted(press.isOn);
        } else if (press.isOn) {
            banks.setShifted(!uses_.layers.isShifted());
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
    const LearnableButton learning = **uses_.learningButton;
    uses_.learningButton = std::nullopt;
    uses_.configSource.modifyConfig([&](AppConfig& config) {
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
    if (!uses_.driver.layout().isTwister() || press.isNote ||
        press.channel != uses_.configSource.config().systemChannel) {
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
    const int id = uses_.layers.activeID(slot);
    if (!uses_.layerFeedback.isValueKnown(id) || *uses_.ledTestEnabled) return;
    const MappingRef mapping(uses_.configSource.config(), id);
    uses_.driver.ring(*mapping, uses_.layerFeedback.value(id), uses_.layers.isActive(*mapping));
}

void EngineEvents::setWebControllerOpen(bool isOpen) {
    auto& driver = uses_.driver;
    if (!uses_.driver.layout().isWebController() || !driver.host()) return;
    driver.host()->controllerDidSend(ControllerEvent::ConnectionChanged{
        isOpen ? MIDIConnectionState::connected(kWebPagePortName, kWebPagePortName)
               : MIDIConnectionState::disconnected()});
}

// Every incoming message passes here, so the text is copied into the holder's own buffer,
// which stops allocating once it has grown to a message's length.
void EngineEvents::keepLastMessage(std::string_view text) {
    auto& holder = uses_.lastMessage.text;
    if (holder.get() && *holder.get() == text) return;
    holder.modify([&](std::optional<std::string>& kept) {
        if (!kept) kept.emplace();
        kept->assign(text);
    });
}

ControlDisplay EngineEvents::controlDisplay(int slot) const {
    ControlDisplay display;
    if (slot < 0 || slot >= AppConfig::slotCount) return display;
    const int id = uses_.layers.activeID(slot);
    display.mapping = uses_.configSource.config().mapping(id);
    if (!display.mapping.name.empty()) {
        display.name = display.mapping.name;
    } else if (uses_.controlLabel) {
        display.name = uses_.controlLabel(display.mapping);
    }
    if (uses_.layerFeedback.isValueKnown(id)) display.value = uses_.layerFeedback.value(id);
    display.valueText = uses_.layerFeedback.valueText(id);
    display.isOn = uses_.layerFeedback.indicator(id);
    display.isSilenced = uses_.layerFeedback.isSilenced(id);
    display.isAlerting = uses_.layerFeedback.isAlerting(id);
    display.second = uses_.pans.secondValue(slot);
    return display;
}

}  // namespace veldrin
