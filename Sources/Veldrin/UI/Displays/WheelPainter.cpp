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
    const double grow = spot.isSelected ? 1.12 : 1.0;
    const double height = drawing.spotRadius * 2 * grow;
    // A preview's spots are dots.
    const double width = withTitles ? drawing.spotWidth * grow : height;
    const QRectF pill(spot.x - width / 2, spot.y - height / 2, width, height);
    const double corner = height / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color(spot.isSelected ? palette.selected : palette.item));
    painter.drawRoundedRect(pill, corner, corner);
    if (spot.isCurrent) {
        // An outline around the spot marks what is current now.
        const double line = std::max(1.5, drawing.side / 110);
        painter.setPen(QPen(color(palette.current), line));
        painter.setBrush(Qt::NoBrush);
        const double gap = line * 1.5;
        painter.drawRoundedRect(pill.adjusted(-gap, -gap, gap, gap), corner + gap, corner + gap);
    }
    if (!withTitles || spot.title.empty()) return;
    QFont font = painter.font();
    font.setPointSizeF(std::max(7.0, drawing.spotRadius * 0.62));
    font.setBold(spot.isSelected);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QRectF box = pill.adjusted(corner / 2, 0, -corner / 2, 0);
    const QString title = metrics.elidedText(text(spot.title), Qt::ElideRight, box.width());
    painter.setPen(color(spot.isSelected ? palette.selectedText : palette.text));
    painter.drawText(box, Qt::AlignCenter, title);
}

void paintCenter(QPainter& painter, const WheelDrawing& drawing) {
    if (drawing.centerTitle.empty()) return;
    QFont font = painter.font();
    font.setPointSizeF(drawing.side / 22);
    font.setBold(true);
    painter.setFont(font);
    const double width = drawing.ringRadius * 2 - drawing.spotRadius * 4;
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
