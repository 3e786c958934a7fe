#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string>

#include "Veldrin/UI/Common/LookFollower.h"

class QLabel;
class QWidget;

namespace veldrin {

struct DrawColor;

// The inspector's text styles and colours, taken from a widget's font and palette so they
// follow the light and dark appearance.
namespace InspectorStyle {

QString qs(const std::string& text);

QFont headline(const QWidget* widget);
QFont caption(const QWidget* widget);
QFont caption2(const QWidget* widget, QFont::Weight weight = QFont::Normal);
// Monospaced digits and commands, a size under the body text.
QFont monospaced(const QWidget* widget);

QColor withAlpha(QColor color, double alpha);
QColor primary(const QWidget* widget);
QColor secondary(const QWidget* widget);
QColor tertiary(const QWidget* widget);
QColor accent(const QWidget* widget);
QColor resolve(const QWidget* widget, const DrawColor& color);

// Sets a label's text colour: a tone of the palette it inherits, kept in step with the look, or
// one colour for both looks.
void setTextColor(QWidget* widget, Tone tone);
void setTextColor(QWidget* widget, const QColor& color);

}  // namespace InspectorStyle

}  // namespace veldrin
