#pragma once

#include <QColor>
#include <QIcon>
#include <string_view>

namespace veldrin::SettingsIcons {

// The settings sections' small icons, drawn by the app in `color` so they look the same on
// every desktop: "chevron.left", "chevron.right", "chevron.up", "chevron.down",
// "chevron.left.2", "chevron.right.2", "checkmark.circle.fill", "circle", "info.circle",
// "ellipsis.circle" and "exclamationmark.triangle.fill". A null icon for any other symbol name.
QIcon icon(std::string_view symbol, const QColor& color);

}  // namespace veldrin::SettingsIcons
