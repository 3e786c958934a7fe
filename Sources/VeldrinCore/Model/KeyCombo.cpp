#include "VeldrinCore/Model/KeyCombo.h"

#include <array>
#include <string_view>
#include <utility>

#include "VeldrinCore/Foundation/Hashing.h"
#include "VeldrinCore/Foundation/TextEquality.h"

namespace veldrin {
namespace {

// Keys recorded under a keyboard symbol, with the word the desktop writes for each key.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kKeyWords{{
    {"\u21A9", "Return"},     // ↩
    {"\u21E5", "Tab"},        // ⇥
    {"\u232B", "Backspace"},  // ⌫
    {"\u2326", "Delete"},     // ⌦
    {"\u238B", "Esc"},        // ⎋
    {"\u2196", "Home"},       // ↖
    {"\u2198", "End"},        // ↘
    {"\u21DE", "Page Up"},    // ⇞
    {"\u21DF", "Page Down"},  // ⇟
}};

std::string_view shownKeyName(const std::string& keyName) {
    for (const auto& [symbol, word] : kKeyWords) {
        if (keyName == symbol) return word;
    }
    return keyName;
}

}  // namespace

std::string KeyCombo::label() const {
    std::string text = modifiers.names();
    const std::string_view key = shownKeyName(keyName);
    if (!text.empty() && !key.empty()) text += '+';
    text += key;
    return text;
}

bool operator==(const KeyCombo& a, const KeyCombo& b) {
    return a.keyCode == b.keyCode && a.modifiers == b.modifiers &&
           text::equal(a.keyName, b.keyName);
}

}  // namespace veldrin

std::size_t std::hash<veldrin::KeyCombo>::operator()(
    const veldrin::KeyCombo& combo) const noexcept {
    std::size_t seed = 0;
    veldrin::hashCombine(seed, combo.keyCode);
    veldrin::hashCombine(seed, combo.modifiers);
    veldrin::hashCombine(seed, veldrin::text::hash(combo.keyName));
    return seed;
}
