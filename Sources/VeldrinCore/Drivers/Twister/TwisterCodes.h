#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "VeldrinCore/Foundation/EnumTable.h"
#include "VeldrinCore/Model/TargetOptions.h"

// The numbers by which the Midi Fighter Twister names its own settings (switch actions,
// encoder types, side-button functions) when it reports them over SysEx.

namespace veldrin {

// One case without a value of a Twister setting: its JSON case name, its label and the code
// the Twister reports for it.
template <typename E>
struct TwisterCodeEntry {
    E value;
    std::string_view raw;
    std::string_view label;
    int code;
};

// Codes 0–3 of a push switch or side button that sends MIDI. Within each pair the hold mode
// has the lower code, so 0 is CC Hold, not CC Toggle.
inline constexpr std::array<PushMode, 4> kTwisterPushModeCodes{
    PushMode::ccHold,
    PushMode::ccToggle,
    PushMode::noteHold,
    PushMode::noteToggle,
};

constexpr std::optional<PushMode> pushModeForTwisterCode(int code) {
    if (code < 0 || static_cast<std::size_t>(code) >= kTwisterPushModeCodes.size()) {
        return std::nullopt;
    }
    return kTwisterPushModeCodes[static_cast<std::size_t>(code)];
}

// The case of `E`'s table whose Twister code is `code`, if any.
template <TabledEnum E>
constexpr std::optional<E> caseForTwisterCode(int code) {
    for (const auto& entry : EnumTable<E>::entries) {
        if (entry.code == code) return entry.value;
    }
    return std::nullopt;
}

}  // namespace veldrin
