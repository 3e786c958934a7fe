#pragma once

#include <QColor>
#include <QPalette>

#include "Veldrin/UI/Models/Shell/AppearanceColors.h"

// The app's own text colours for a widget's palette, in the look the palette belongs to (dark
// when its window colour is dark), so that every one of them reads on what it is drawn on.
namespace veldrin::TextColors {

const AppearanceColors& lookOf(const QPalette& palette);
QColor toQt(const Color8& color);

// The palette's window text, as it is.
QColor primary(const QPalette& palette);
// The palette's window text, fainter: secondary texts, and small print.
QColor secondary(const QPalette& palette);
QColor tertiary(const QPalette& palette);
// An error line, a warning (a line, a badge, their symbols) and a line saying something worked.
QColor error(const QPalette& palette);
QColor warning(const QPalette& palette);
QColor success(const QPalette& palette);

}  // namespace veldrin::TextColors
