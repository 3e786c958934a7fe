#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "VeldrinCore/Foundation/EnumTable.h"
#include "VeldrinCore/Foundation/JsonFwd.h"

namespace veldrin {

// A hardware button the user taught the program, working the Shift layer or the meter view.
struct ShiftButton {
    // How the button works Shift.
    enum class Behavior {
        toggles,
        follows,
    };

    std::int64_t channel = 1;  // MIDI channel, counted from 1
    std::int64_t number = 0;   // control-change or note number
    bool isNote = false;
    Behavior behavior = Behavior::toggles;

    // "Ch 4 · CC 7" or "Ch 10 · Note 36".
    std::string label() const;

    // Which of a Midi Fighter Twister's six side buttons this is (0–5, the same on every
    // bank): a control change 8–31 on the Twister's system channel; otherwise none.
    std::optional<int> twisterSideButton(std::int64_t systemChannel) const;

    friend bool operator==(const ShiftButton&, const ShiftButton&) = default;
};

template <>
struct EnumTable<ShiftButton::Behavior> {
    using E = ShiftButton::Behavior;
    static constexpr std::array<EnumEntry<E>, 2> entries{{
        {E::toggles, "toggles", "Each press toggles Shift"},
        {E::follows, "follows", "Shift follows the button"},
    }};
};
static_assert(isInDeclarationOrder<ShiftButton::Behavior>());

// {"channel": …, "number": …, "isNote": …, "behavior": "toggles"|"follows"}; all four keys
// are required.
template <>
struct JsonCoding<ShiftButton> {
    static Json encode(const ShiftButton& button);
    static ShiftButton decode(const Json& json, const std::string& path);
};

}  // namespace veldrin
