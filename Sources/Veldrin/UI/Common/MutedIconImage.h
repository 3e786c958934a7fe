#pragma once

#include <QColor>
#include <QIcon>
#include <string>

namespace veldrin {

class MutedIcon;

// The muted variant of a control's symbol drawn, for the knob cards and the HUD.
namespace MutedIconImage {

// A symbol of `pointSize` fills a square this many times the point size (its line's height).
inline constexpr double kBoxPerPoint = 1.25;

// The side in pixels of the square a symbol of `pointSize` is drawn in.
int side(double pointSize);

// The muted variant of `symbol` at `pointSize`, drawn in `color`: the slashed symbol where the
// system has one (`MutedIcon::slashedName`); else the symbol's own image with a line cut
// through it from the upper left to the lower right (a gap of the larger of 0.24 × the point
// size and 2.4 cleared, then a line of the larger of 0.1 × the point size and 1.1 drawn in
// `color`, both with round ends). Null for an "app:" string and a symbol the system lacks.
QIcon image(MutedIcon& muted, const std::string& symbol, double pointSize, const QColor& color);

}  // namespace MutedIconImage
}  // namespace veldrin
