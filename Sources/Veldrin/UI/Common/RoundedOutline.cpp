#include "Veldrin/UI/Common/RoundedOutline.h"

#include <QPainter>
#include <QPen>

namespace veldrin {

RoundedOutline::RoundedOutline(QWidget* parent, double cornerRadius, double width, double opacity)
    : QWidget(parent), cornerRadius_(cornerRadius), width_(width), opacity_(opacity) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RoundedOutline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor color = palette().color(QPalette::WindowText);
    color.setAlphaF(static_cast<float>(opacity_));
    painter.setPen(QPen(color, width_));
    painter.setBrush(Qt::NoBrush);
    const double inset = width_ / 2;
    const double radius = cornerRadius_ - inset;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
}

}  // namespace veldrin
