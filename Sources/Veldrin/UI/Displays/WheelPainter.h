#pragma once

#include <QColor>

#include "Veldrin/UI/Models/Displays/WheelDrawing.h"

class QPainter;

namespace veldrin::WheelPainter {

QColor color(const WheelPalette::Color& color);

// Paints `drawing` with its top left at the painter's origin. Titles are left out on small
// dials (the themes' previews).
void paint(QPainter& painter, const WheelDrawing& drawing);

}  // namespace veldrin::WheelPainter
