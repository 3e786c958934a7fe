#pragma once

#include <optional>
#include <string_view>

namespace veldrin::SymbolIcons {

// The desktop icon-theme name drawn for a symbol name; none when the app has no icon for it
// (that symbol then counts as missing on this system).
std::optional<std::string_view> themeIconName(std::string_view symbol);

}  // namespace veldrin::SymbolIcons
