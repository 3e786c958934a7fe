#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace veldrin {

// What a shortcut or command is told about the run: the event and the control, and for turns
// the value sent with the value it is compared with.
struct ShortcutPayload {
    std::string event;  // "push", "turn" or "status"
    std::optional<bool> on;
    int bank = 1;  // counted from 1
    int knob = 1;  // counted from 1
    std::optional<int> value;
    std::optional<int> previous;  // turns only; "delta" is value minus previous

    // The names of every variable a payload can set, so that a variable the payload leaves
    // out is not inherited from the app's own environment.
    static const std::vector<std::string>& variableNames();

    // One JSON object, keys sorted, no white space: {"bank":1,"delta":3,"event":"turn",...}.
    std::vector<std::uint8_t> json() const;
    // VELDRIN_EVENT, VELDRIN_ON ("1"/"0"), VELDRIN_BANK, ... for the keys present.
    std::map<std::string, std::string> environment() const;

    bool operator==(const ShortcutPayload&) const = default;
};

}  // namespace veldrin
