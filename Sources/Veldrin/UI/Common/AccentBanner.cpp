#include "Veldrin/UI/Common/AccentBanner.h"

#include <QPainter>
#include <QPainterPath>

namespace veldrin {

void AccentBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor accent = palette().color(QPalette::Highlight);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    accent.setAlphaF(0.1f);
    painter.fillPath(path, accent);
    accent.setAlphaF(0.25f);
    painter.setPen(QPen(accent, 1));
    painter.drawPath(path);
}

}  // namespace veldrin
