#pragma once

#include <QIcon>
#include <QImage>

namespace veldrin::AppIconRenderer {

// The app's icon: the tray icon's Veldrin mark in white on a blue rounded square, `pixels`
// wide. Unlike the tray icon it keeps its colours.
QImage render(int pixels);

// The icon at the usual sizes, 16 to 256 pixels: the windows' icon, and the one the welcome
// window and About show at 64 × 64.
QIcon icon();

}  // namespace veldrin::AppIconRenderer
