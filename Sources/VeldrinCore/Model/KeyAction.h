#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <variant>

#include "VeldrinCore/Foundation/JsonFwd.h"
#include "VeldrinCore/Model/KeyCombo.h"
#include "VeldrinCore/Model/MediaKey.h"

namespace veldrin {

// What a control presses on the keyboard: a key combination or a media key.
struct KeyAction {
    std::variant<KeyCombo, MediaKey> value;

    static KeyAction combo(KeyCombo keyCombo) { return KeyAction{std::move(keyCombo)}; }
    static KeyAction media(MediaKey key) { return KeyAction{key}; }

    const KeyCombo* comboValue() const { return std::get_if<KeyCombo>(&value); }
    const MediaKey* mediaKey() const { return std::get_if<MediaKey>(&value); }

    // The text displays, cheat sheets and activity reports show for the action.
    std::string label() const;

    friend bool operator==(const KeyAction&, const KeyAction&) = default;
};

// {"combo": {"_0": <KeyCombo>}} or {"media": {"_0": "<raw value>"}}.
template <>
struct JsonCoding<KeyAction> {
    static Json encode(const KeyAction& action);
    static KeyAction decode(const Json& json, const std::string& path);
};

}  // namespace veldrin

template <>
struct std::hash<veldrin::KeyAction> {
    std::size_t operator()(const veldrin::KeyAction& action) const noexcept;
};
