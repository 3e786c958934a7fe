#pragma once

#include <QColor>
#include <QPalette>
#include <QSizeF>
#include <vector>

#include "Veldrin/UI/Models/Common/DrawingMarks.h"
#include "Veldrin/UI/Models/Common/KnobCapView.h"
#include "Veldrin/UI/Models/Common/KnobScreenView.h"
#include "Veldrin/UI/Models/Common/LEDRingView.h"
#include "Veldrin/UI/Models/Dashboard/FaceFaderView.h"

class QPainter;

namespace veldrin {

// The appearance's own colours the drawings name: the text colour (primary), a fainter text
// colour (secondary) and the highlight (accent).
struct DrawingPalette {
    QColor text;
    QColor secondaryText;
    QColor highlight;

    static DrawingPalette from(const QPalette& palette);
    static DrawingPalette light();
    static DrawingPalette dark();

    QColor resolve(const DrawColor& color) const;
};

// Paints the controls' drawing descriptions with a QPainter: the marks in order, glows as
// halos of their colour, texts in the system font. It decides nothing about what is drawn.
class ControlPainter {
  public:
    explicit ControlPainter(QPainter& painter, DrawingPalette palette)
        : painter_(painter), palette_(std::move(palette)) {}

    void paint(const Mark& mark);
    void paint(const std::vector<Mark>& marks);
    void paint(const TextMark& text);

    // A whole control in a canvas of `size` at the painter's origin.
    void paint(const LEDRingView& view, QSizeF size);
    void paint(const FaceFaderView& view, QSizeF size);
    void paint(const KnobCapView& view);
    void paint(const KnobScreenView& view, QSizeF size);

  private:
    void paintGlow(const Mark& mark, const Glow& glow);

    QPainter& painter_;
    DrawingPalette palette_;
};

}  // namespace veldrin
