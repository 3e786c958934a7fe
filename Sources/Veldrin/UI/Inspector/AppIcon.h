#pragma once

#include <QIcon>
#include <string>

namespace veldrin::AppIcon {

// An application's icon from its desktop entry's Icon value: a file path, or a name in the
// icon theme; the style's generic icon when there is none or it can't be found.
QIcon icon(const std::string& iconValue);

}  // namespace veldrin::AppIcon
