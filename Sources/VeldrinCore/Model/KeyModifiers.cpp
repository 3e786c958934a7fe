#include "VeldrinCore/Model/KeyModifiers.h"

#include <array>
#include <string_view>
#include <utility>

namespace veldrin {
namespace {

// The names of the keys each flag sends (see XKeyTranslation), in display order.
constexpr std::array<std::pair<KeyModifiers, std::string_view>, 4> kNames{{
    {KeyModifiers::control, "Ctrl"},
    {KeyModifiers::option, "Alt"},
    {KeyModifiers::shift, "Shift"},
    {KeyModifiers::command, "Super"},
}};

}  // namespace

std::string KeyModifiers::names() const {
    std::string text;
    for (const auto& [flag, name] : kNames) {
        if (!contains(flag)) continue;
        if (!text.empty()) text += '+';
        text += name;
    }
    return text;
}

}  // namespace veldrin
