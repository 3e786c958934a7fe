#pragma once

#include <array>
#include <string>
#include <variant>

#include "VeldrinCore/Drivers/Twister/TwisterCodes.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Model/TargetOptions.h"

namespace veldrin {

// What a Twister knob's push switch does, as the Twister reports it.
struct TwisterSwitchAction {
    // The switch sends MIDI in this push mode.
    struct Midi {
        PushMode mode;
        friend bool operator==(const Midi&, const Midi&) = default;
    };
    // The cases without a value: the switch acts on the encoder or the Twister itself.
    enum class Plain {
        resetValue,
        resetValueInverted,
        fineAdjust,
        shiftHold,
        shiftToggle,
    };
    // A code this program does not know.
    struct Unknown {
        int code;
        friend bool operator==(const Unknown&, const Unknown&) = default;
    };

    using Value = std::variant<Midi, Plain, Unknown>;

    Value value;

    TwisterSwitchAction(Midi midi) : value(midi) {}
    TwisterSwitchAction(Plain plain) : value(plain) {}
    TwisterSwitchAction(Unknown unknown) : value(unknown) {}
    // The action the Twister's code stands for; a code without a case gives `unknown(code)`.
    explicit TwisterSwitchAction(int code);

    static TwisterSwitchAction midi(PushMode mode) { return Midi{mode}; }
    static TwisterSwitchAction unknown(int code) { return Unknown{code}; }

    bool isMidi() const { return std::holds_alternative<Midi>(value); }

    // "CC Hold", "Encoder Fine Adjust", "Unknown (42)", ...
    std::string label() const;

    friend bool operator==(const TwisterSwitchAction&, const TwisterSwitchAction&) = default;
};

template <>
struct EnumTable<TwisterSwitchAction::Plain> {
    using E = TwisterSwitchAction::Plain;
    static constexpr std::array<TwisterCodeEntry<E>, 5> entries{{
        {E::resetValue, "resetValue", "Encoder Reset Value", 4},
        {E::resetValueInverted, "resetValueInverted", "Encoder Reset Value (Inverted)", 5},
        {E::fineAdjust, "fineAdjust", "Encoder Fine Adjust", 6},
        {E::shiftHold, "shiftHold", "Encoder Shift Hold", 7},
        {E::shiftToggle, "shiftToggle", "Encoder Shift Toggle", 8},
    }};
};
static_assert(isInDeclarationOrder<TwisterSwitchAction::Plain>());

// By case: {"midi":{"_0":"ccHold"}}, {"fineAdjust":{}}, {"unknown":{"_0":42}}.
template <>
struct JsonCoding<TwisterSwitchAction> {
    static Json encode(const TwisterSwitchAction& action);
    static TwisterSwitchAction decode(const Json& json, const std::string& path);
};

}  // namespace veldrin
