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

    // The modifier symbols followed directly by the key name, e.g. "⇧⌘K".
    std::string label() const { return modifiers.symbols() + keyName; }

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
