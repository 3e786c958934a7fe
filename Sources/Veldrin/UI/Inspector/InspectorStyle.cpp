#include "Veldrin/UI/Inspector/InspectorStyle.h"

#include <QFontDatabase>
#include <QPalette>
#include <QWidget>
#include <algorithm>

#include "Veldrin/UI/Common/ControlPainter.h"
#include "Veldrin/UI/Common/TextColors.h"

namespace veldrin::InspectorStyle {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

QFont headline(const QWidget* widget) {
    QFont font = widget->font();
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont caption(const QWidget* widget) {
    QFont font = widget->font();
    font.setPointSizeF(std::max(7.0, font.pointSizeF() - 2));
    return font;
}

QFont caption2(const QWidget* widget, QFont::Weight weight) {
    QFont font = widget->font();
    font.setPointSizeF(std::max(6.5, font.pointSizeF() - 3));
    font.setWeight(weight);
    return font;
}

QFont monospaced(const QWidget* widget) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(std::max(7.0, widget->font().pointSizeF() - 1));
    return font;
}

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

QColor primary(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText);
}

QColor secondary(const QWidget* widget) {
    return TextColors::secondary(widget->palette());
}

QColor tertiary(const QWidget* widget) {
    return withAlpha(primary(widget), 0.3);
}

QColor accent(const QWidget* widget) {
    return widget->palette().color(QPalette::Highlight);
}

QColor resolve(const QWidget* widget, const DrawColor& color) {
    return DrawingPalette::from(widget->palette()).resolve(color);
}

void setTextColor(QWidget* widget, Tone tone) {
    LookFollower::setTone(widget, std::move(tone), {QPalette::WindowText, QPalette::Text});
}

void setTextColor(QWidget* widget, const QColor& color) {
    setTextColor(widget, LookFollower::fixed(color));
}

}  // namespace veldrin::InspectorStyle
