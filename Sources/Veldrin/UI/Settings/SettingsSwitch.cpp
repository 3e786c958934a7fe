#include "Veldrin/UI/Settings/SettingsSwitch.h"

#include <QPainter>
#include <QPainterPath>

namespace veldrin {

SettingsSwitch::SettingsSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
}

QSize SettingsSwitch::sizeHint() const {
    return {kWidth, kHeight};
}

void SettingsSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(0, 0, kWidth, kHeight)
                             .translated((width() - kWidth) / 2.0, (height() - kHeight) / 2.0)
                             .adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2;
    QColor fill = palette().color(QPalette::Highlight);
    QColor edge = fill;
    if (!isChecked()) {
        fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(0.12f);
        edge = palette().color(QPalette::WindowText);
        edge.setAlphaF(0.25f);
    }
    if (!isEnabled()) fill.setAlphaF(fill.alphaF() * 0.5f);
    QPainterPath capsule;
    capsule.addRoundedRect(track, radius, radius);
    painter.fillPath(capsule, fill);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(capsule);

    const double side = track.height() - 3;
    const double x = isChecked() ? track.right() - 1.5 - side : track.left() + 1.5;
    const QRectF knob(x, track.top() + 1.5, side, side);
    QColor shade = Qt::black;
    shade.setAlphaF(0.25f);
    painter.setPen(QPen(shade, 0.5));
    painter.setBrush(isEnabled() ? QColor(Qt::white) : QColor(230, 230, 230));
    painter.drawEllipse(knob);
    if (hasFocus()) {
        QColor ring = palette().color(QPalette::Highlight);
        ring.setAlphaF(0.5f);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
    }
}

}  // namespace veldrin
