#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "VeldrinCore/Midi/MIDIConnectionState.h"

namespace veldrin {

struct TwisterSettings;

// What a driver reports about its hardware, handed to its host's `controllerDidSend`. Slots are
// control slots 0–255. An event lives only for the call that delivers it: it is never stored
// and has no equality.
//
// Drivers build one from a case directly: `host->controllerDidSend(ControllerEvent::Turned{5,
// 64})`. The engine dispatches with std::visit over `payload`, whose alternatives are in the
// order below.
struct ControllerEvent {
    // The driver found or lost the device's ports (the web controller: its page opened or
    // closed).
    struct ConnectionChanged {
        MIDIConnectionState state;
    };
    // A remark about the device to show beside it, or none to clear it.
    struct Note {
        std::optional<std::string> text;
    };
    // A readable description of the MIDI message just received, sent before the event the
    // same message causes. The text is only valid during the call: it sits on the turn path,
    // so it points into the driver's own buffer instead of allocating; a receiver that keeps it
    // copies it.
    struct Message {
        std::string_view text;
    };
    // An absolute control moved to raw 0–127.
    struct Turned {
        int slot = 0;
        std::uint8_t raw = 0;
    };
    // A relative control moved by `delta` steps; the sign gives the direction.
    struct Stepped {
        int slot = 0;
        double delta = 0;
    };
    // The control's second function was stepped.
    struct SteppedSecond {
        int slot = 0;
        double delta = 0;
    };
    // An absolute control moved while the device's own Shift is held.
    struct TurnedShifted {
        int slot = 0;
        std::uint8_t raw = 0;
    };
    // The control's switch went down (`isOn`) or up; the engine chooses the layer.
    struct Pushed {
        int slot = 0;
        bool isOn = false;
    };
    // The same, for a press the device itself put on its Shift layer.
    struct PushedShifted {
        int slot = 0;
        bool isOn = false;
    };
    // The device's own Shift mode changed for these slots.
    struct DeviceShifted {
        std::set<int> slots;
        bool isOn = false;
    };
    // The control was touched or selected without a value change.
    struct Touched {
        int slot = 0;
    };
    // The control's solo gesture was made.
    struct SoloPressed {
        int slot = 0;
    };
    // The device switched to this bank (0–3) by itself.
    struct BankChanged {
        int bank = 0;
    };
    // A read of the device's own settings finished; `missing` counts the knobs that did not
    // answer. Shared rather than copied: the settings of 64 knobs travel to the engine, which
    // keeps them.
    struct SettingsRead {
        std::shared_ptr<const TwisterSettings> settings;
        int missing = 0;
    };
    // The read failed; `reason` is a sentence for the user.
    struct SettingsReadFailed {
        std::string reason;
    };
    // The device's Shift button was pressed.
    struct ToggleShift {};
    // A read of the device's own settings began.
    struct SettingsReadStarted {};

    using Payload = std::variant<ConnectionChanged, Note, Message, Turned, Stepped, SteppedSecond,
                                 TurnedShifted, Pushed, PushedShifted, DeviceShifted, Touched,
                                 SoloPressed, BankChanged, SettingsRead, SettingsReadFailed,
                                 ToggleShift, SettingsReadStarted>;

    template <typename Case>
    requires std::constructible_from<Payload, Case&&> ControllerEvent(Case&& event)
        : payload(std::forward<Case>(event)) {}  // NOLINT: implicit

    // The case's payload, or null when the event is another case.
    template <typename Case>
    const Case* as() const {
        return std::get_if<Case>(&payload);
    }

    Payload payload;
};

static_assert(std::variant_size_v<ControllerEvent::Payload> == 17);

}  // namespace veldrin
