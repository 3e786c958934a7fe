#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <functional>
#include <optional>

class QMenu;

namespace veldrin::TwisterSwatchRenderer {

// A Twister colour as a round swatch of `size` × `scale` pixels; outlines in `outline` (the
// palette's secondary text colour). Not a mask: a swatch keeps its colours.
QImage render(std::optional<int> value, double size, const QColor& outline, double scale);
QIcon icon(std::optional<int> value, double size, const QColor& outline);

// Adds the colour rows to `menu`: "None", "Off" and the named colours, each with a 12-point
// swatch, the current one ticked; choosing a row calls `choose` with its value.
void addColorItems(QMenu& menu, std::optional<int> current,
                   const std::function<void(std::optional<int>)>& choose);

}  // namespace veldrin::TwisterSwatchRenderer
