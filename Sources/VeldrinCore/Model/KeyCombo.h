#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "VeldrinCore/Foundation/JsonFwd.h"
#include "VeldrinCore/Model/KeyModifiers.h"

namespace veldrin {

// One key pressed with modifier keys. `keyCode` is the macOS virtual key code (the stored
// format, translated when keys are sent); `keyName` is the name recorded with it and is
// never derived from or compared with the code.
struct KeyCombo {
    std::uint16_t keyCode = 0;
    KeyModifiers modifiers;
    std::string keyName;

    // The combination as the desktop writes it: the modifiers' names and the key's, joined by
    // "+", e.g. "Shift+Super+K". A key recorded under a symbol the desktop doesn't use for it
    // shows by its word ("Backspace" for a recorded "⌫"); the stored name stays as it is.
    std::string label() const;

    // The key name compares as Unicode text (canonically equivalent names are equal).
    friend bool operator==(const KeyCombo& a, const KeyCombo& b);
};

// {"keyCode": 0…65535, "modifiers": 0…255, "keyName": "…"}; all three are required.
template <>
struct JsonCoding<KeyCombo> {
    static Json encode(const KeyCombo& combo);
    static KeyCombo decode(const Json& json, const std::string& path);
};

}  // namespace veldrin

template <>
struct std::hash<veldrin::KeyCombo> {
    std::size_t operator()(const veldrin::KeyCombo& combo) const noexcept;
};
