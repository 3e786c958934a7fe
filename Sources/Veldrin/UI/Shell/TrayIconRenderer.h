#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>

#include "Veldrin/UI/Models/Shell/MenuBarIcon.h"

namespace veldrin::TrayIconRenderer {

// Paints the tray icon's shapes in `color` on a transparent square of 18 × `scale` pixels.
// The shapes are given y-up; the image is y-down, so every y becomes 18 − y while angles
// (counter-clockwise in both) stay as they are.
QImage render(const MenuBarIcon::Drawing& drawing, const QColor& color, double scale);

// The tray icon at the usual sizes, painted in `color` (the palette's text colour) and marked
// as a mask so desktops that tint icons may do so.
QIcon icon(const MenuBarIcon::Drawing& drawing, const QColor& color);

}  // namespace veldrin::TrayIconRenderer
