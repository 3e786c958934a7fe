#include "VeldrinCore/Model/KeyModifiers.h"

#include <array>
#include <string_view>
#include <utility>

namespace veldrin {
namespace {

// Display order of the modifier symbols: Control, Option, Shift, Command.
constexpr std::array<std::pair<KeyModifiers, std::string_view>, 4> kSymbols{{
    {KeyModifiers::control, "\u2303"},  // ⌃
    {KeyModifiers::option, "\u2325"},   // ⌥
    {KeyModifiers::shift, "\u21E7"},    // ⇧
    {KeyModifiers::command, "\u2318"},  // ⌘
}};

}  // namespace

std::string KeyModifiers::symbols() const {
    std::string text;
    for (const auto& [flag, symbol] : kSymbols) {
        if (contains(flag)) text += symbol;
    }
    return text;
}

}  // namespace veldrin
