#pragma once

#include <array>
#include <string>
#include <variant>

#include "VeldrinCore/Drivers/Twister/TwisterCodes.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Model/TargetOptions.h"

namespace veldrin {

// What one of the Twister's six side buttons does, as the Twister reports it.
struct TwisterSideButtonFunction {
    // The button sends MIDI in this push mode.
    struct Midi {
        PushMode mode;
        friend bool operator==(const Midi&, const Midi&) = default;
    };
    // The cases without a value: Shift pages and bank changes.
    enum class Plain {
        shiftPage1,
        shiftPage2,
        shiftPage1Toggle,
        shiftPage2Toggle,
        bankUp,
        bankDown,
        bankSelect,
        cycleBank,
    };
    // Goes to the given bank, 1–8.
    struct Bank {
        int number;
        friend bool operator==(const Bank&, const Bank&) = default;
    };
    // A code this program does not know.
    struct Unknown {
        int code;
        friend bool operator==(const Unknown&, const Unknown&) = default;
    };

    using Value = std::variant<Midi, Plain, Bank, Unknown>;

    Value value;

    TwisterSideButtonFunction(Midi midi) : value(midi) {}
    TwisterSideButtonFunction(Plain plain) : value(plain) {}
    TwisterSideButtonFunction(Bank bank) : value(bank) {}
    TwisterSideButtonFunction(Unknown unknown) : value(unknown) {}
    // The function the Twister's code stands for; a code without a case gives
    // `unknown(code)`.
    explicit TwisterSideButtonFunction(int code);

    static TwisterSideButtonFunction midi(PushMode mode) { return Midi{mode}; }
    static TwisterSideButtonFunction bank(int number) { return Bank{number}; }
    static TwisterSideButtonFunction unknown(int code) { return Unknown{code}; }

    // "CC Hold", "Shift Page 1", "Bank 3", "Unknown (20)", ...
    std::string label() const;

    friend bool operator==(const TwisterSideButtonFunction&,
                           const TwisterSideButtonFunction&) = default;
};

template <>
struct EnumTable<TwisterSideButtonFunction::Plain> {
    using E = TwisterSideButtonFunction::Plain;
    static constexpr std::array<TwisterCodeEntry<E>, 8> entries{{
        {E::shiftPage1, "shiftPage1", "Shift Page 1", 4},
        {E::shiftPage2, "shiftPage2", "Shift Page 2", 5},
        {E::shiftPage1Toggle, "shiftPage1Toggle", "Shift Page 1 Toggle", 6},
        {E::shiftPage2Toggle, "shiftPage2Toggle", "Shift Page 2 Toggle", 7},
        {E::bankUp, "bankUp", "Bank Up", 8},
        {E::bankDown, "bankDown", "Bank Down", 9},
        {E::bankSelect, "bankSelect", "Bank Select", 10},
        {E::cycleBank, "cycleBank", "Cycle Bank", 19},
    }};
};
static_assert(isInDeclarationOrder<TwisterSideButtonFunction::Plain>());

// Codes 11–18 go to banks 1–8.
inline constexpr int kTwisterFirstBankCode = 11;
inline constexpr int kTwisterBankCodeCount = 8;

// By case: {"midi":{"_0":"noteHold"}}, {"bankUp":{}}, {"bank":{"_0":3}}, {"unknown":{"_0":20}}.
template <>
struct JsonCoding<TwisterSideButtonFunction> {
    static Json encode(const TwisterSideButtonFunction& function);
    static TwisterSideButtonFunction decode(const Json& json, const std::string& path);
};

}  // namespace veldrin
