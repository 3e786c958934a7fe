#pragma once

#include <QIcon>
#include <QImage>
#include <string>

namespace veldrin::AppIconRenderer {

// The app's icon: the tray icon's Veldrin mark in white on a blue rounded square, `pixels`
// wide. Unlike the tray icon it keeps its colours.
QImage render(int pixels);

// The icon at the usual sizes, 16 to 256 pixels: the windows' icon, and the one the welcome
// window and About show at 64 × 64.
QIcon icon();

// The icon `pixels` wide as PNG bytes (the web pages' favicon).
std::string png(int pixels);

}  // namespace veldrin::AppIconRenderer
