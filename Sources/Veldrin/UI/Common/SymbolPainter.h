#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <string_view>

class QPainter;

namespace veldrin::SymbolPainter {

// Draws a symbol the app's own marks use ("lock.fill", "lock.open", "shift", "shift.fill",
// "chevron.down", "exclamationmark.triangle.fill", "xmark.circle.fill", "pencil",
// "info.circle", "circle.dashed", "music.note", "checkmark", "arrow.up", "minus.circle") as a small
// vector shape in the square centred in `box`, so it looks the same whatever icon theme the desktop
// has. False, and nothing drawn, for any other name.
bool paint(QPainter& painter, std::string_view symbol, const QRectF& box, const QColor& color);

// Whether `paint` draws the symbol.
bool draws(std::string_view symbol);

// An icon of `size` pixels for a symbol: the app's own drawing in `color` when it draws the
// symbol (its marks look alike everywhere), else the desktop theme's icon for it; a null icon
// when neither exists.
QIcon icon(std::string_view symbol, const QColor& color, int size);

}  // namespace veldrin::SymbolPainter
