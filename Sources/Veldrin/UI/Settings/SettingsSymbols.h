#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <string_view>

class QPainter;

// The symbols the settings window draws (its sidebar's pages, the permission states), as
// small vector shapes in one colour, so they look alike whatever icon theme the desktop has,
// and the applications' own icons.
namespace veldrin::SettingsSymbols {

// Draws `symbol` (a symbol name) in the square centred in `box`. A symbol without a drawing of
// its own is taken from the icon theme where it has one, else drawn as a plain dial.
void paint(QPainter& painter, std::string_view symbol, const QRectF& box, const QColor& color);

// The icon of the application with this id (what follows "app:" in a knob icon string), from
// its desktop entry; a null icon when it is not installed.
QIcon appIcon(std::string_view appID);

// A sidebar icon in its 22 × 20 box: an application's icon at 18 points (the symbol
// "music.note" when the application is not installed), or a symbol scaled to 17 × 17.
void paintIcon(QPainter& painter, std::string_view icon, const QRectF& box, const QColor& color);

}  // namespace veldrin::SettingsSymbols
