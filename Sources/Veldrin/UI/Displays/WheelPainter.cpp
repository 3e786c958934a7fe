#include "Veldrin/UI/Displays/WheelPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace veldrin::WheelPainter {
namespace {

// Below this side the dial is a preview: shapes only.
constexpr double kSmallestWithTitles = 120;

QString text(const std::string& value) {
    return QString::fromStdString(value);
}

void paintFace(QPainter& painter, const WheelDrawing& drawing) {
    const double side = drawing.side;
    const double rimWidth = std::max(1.0, side / 80);
    const QRectF face(rimWidth / 2, rimWidth / 2, side - rimWidth, side - rimWidth);
    painter.setPen(QPen(color(drawing.palette.rim), rimWidth));
    painter.setBrush(color(drawing.palette.face));
    painter.drawEllipse(face);
    if (!drawing.pause) return;
    // The passed part of the pause, clockwise from the top.
    const double arcWidth = std::max(2.0, side / 45);
    const QRectF arc = face.adjusted(arcWidth, arcWidth, -arcWidth, -arcWidth);
    QPen pen(color(drawing.palette.pause), arcWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(arc, 90 * 16, -qRound(*drawing.pause * 360 * 16));
}

void paintSpot(QPainter& painter, const WheelDrawing& drawing, const WheelDrawing::Spot& spot,
               bool withTitles) {
    const WheelPalette& palette = drawing.palette;
    const double radius = drawing.spotRadius * (spot.isSelected ? 1.25 : 1.0);
    const QPointF center(spot.x, spot.y);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color(spot.isSelected ? palette.selected : palette.item));
    painter.drawEllipse(center, radius, radius);
    if (spot.isCurrent) {
        // A ring around the spot marks what is current now.
        const double width = std::max(1.5, drawing.side / 110);
        painter.setPen(QPen(color(palette.current), width));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(center, radius + width * 1.5, radius + width * 1.5);
    }
    if (!withTitles || spot.title.empty()) return;
    QFont font = painter.font();
    font.setPointSizeF(std::max(7.0, drawing.spotRadius * 0.42));
    font.setBold(spot.isSelected);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double width = radius * 2 - 4;
    const QString title = metrics.elidedText(text(spot.title), Qt::ElideRight, width);
    painter.setPen(color(spot.isSelected ? palette.selectedText : palette.text));
    painter.drawText(QRectF(spot.x - width / 2, spot.y - radius, width, radius * 2),
                     Qt::AlignCenter, title);
}

void paintCenter(QPainter& painter, const WheelDrawing& drawing) {
    if (drawing.centerTitle.empty()) return;
    QFont font = painter.font();
    font.setPointSizeF(drawing.side / 22);
    font.setBold(true);
    painter.setFont(font);
    const double width = drawing.ringRadius * 2 - drawing.spotRadius * 3;
    const QFontMetricsF metrics(font);
    painter.setPen(color(drawing.palette.text));
    const QRectF box((drawing.side - width) / 2, drawing.side / 2 - metrics.height(), width,
                     metrics.height() * 2);
    painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap,
                     metrics.elidedText(text(drawing.centerTitle), Qt::ElideRight, width * 2));
}

}  // namespace

QColor color(const WheelPalette::Color& value) {
    return QColor(value.red, value.green, value.blue, value.alpha);
}

void paint(QPainter& painter, const WheelDrawing& drawing) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintFace(painter, drawing);
    const bool withTitles = drawing.side >= kSmallestWithTitles;
    for (const WheelDrawing::Spot& spot : drawing.spots) {
        paintSpot(painter, drawing, spot, withTitles);
    }
    if (withTitles) paintCenter(painter, drawing);
    painter.restore();
}

}  // namespace veldrin::WheelPainter
