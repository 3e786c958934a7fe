#include "Veldrin/UI/Shell/TrayIconRenderer.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace veldrin::TrayIconRenderer {

namespace {

using Shape = MenuBarIcon::Shape;

QPointF flipped(MenuBarIcon::Point point) {
    return {point.x, MenuBarIcon::kSize - point.y};
}

QPainterPath starPath(MenuBarIcon::Point center, double outer, double inner) {
    QPainterPath path;
    const auto points = MenuBarIcon::starPoints(center, outer, inner);
    path.moveTo(flipped(points[0]));
    for (std::size_t k = 1; k < points.size(); ++k) path.lineTo(flipped(points[k]));
    path.closeSubpath();
    return path;
}

QRectF circleBox(MenuBarIcon::Point center, double radius) {
    const QPointF c = flipped(center);
    return {c.x() - radius, c.y() - radius, 2 * radius, 2 * radius};
}

void stroke(QPainter& painter, const QPainterPath& path, const QColor& color, const Shape& shape) {
    QPen pen(color, shape.lineWidth);
    pen.setCapStyle(shape.roundCaps ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(shape.roundJoins ? Qt::RoundJoin : Qt::MiterJoin);
    painter.strokePath(path, pen);
}

void paint(QPainter& painter, const Shape& shape, const QColor& color) {
    painter.save();
    painter.setOpacity(painter.opacity() * shape.alpha);
    QPainterPath path;
    switch (shape.kind) {
        case Shape::Kind::arc: {
            // From the start angle clockwise to the end angle: a negative sweep in Qt's
            // counter-clockwise degrees, which the y flip leaves as they are.
            const QRectF box = circleBox(shape.center, shape.radius);
            path.arcMoveTo(box, shape.startAngle);
            path.arcTo(box, shape.startAngle, shape.endAngle - shape.startAngle);
            break;
        }
        case Shape::Kind::disc:
        case Shape::Kind::circle:
            path.addEllipse(circleBox(shape.center, shape.radius));
            break;
        case Shape::Kind::star:
            path = starPath(shape.center, shape.radius, shape.innerRadius);
            break;
        case Shape::Kind::badge:
            // The disc with the star cut out: the even-odd rule leaves the star's inside empty.
            path.addEllipse(circleBox(shape.center, shape.radius));
            path.addPath(starPath(shape.starCenter, shape.starRadius, shape.innerRadius));
            path.setFillRule(Qt::OddEvenFill);
            break;
        case Shape::Kind::roundedRect: {
            const QPointF c = flipped(shape.center);
            path.addRoundedRect(QRectF(c.x() - shape.width / 2, c.y() - shape.height / 2,
                                       shape.width, shape.height),
                                shape.cornerRadius, shape.cornerRadius);
            break;
        }
    }
    if (shape.lineWidth > 0) {
        stroke(painter, path, color, shape);
    } else {
        painter.fillPath(path, color);
    }
    painter.restore();
}

}  // namespace

QImage render(const MenuBarIcon::Drawing& drawing, const QColor& color, double scale) {
    const int side = qRound(MenuBarIcon::kSize * scale);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.setOpacity(drawing.alpha);
    for (const Shape& shape : drawing.shapes) paint(painter, shape, color);
    painter.end();
    return image;
}

QIcon icon(const MenuBarIcon::Drawing& drawing, const QColor& color) {
    QIcon result;
    for (double scale : {1.0, 2.0, 3.0}) {
        result.addPixmap(QPixmap::fromImage(render(drawing, color, scale)));
    }
    result.setIsMask(true);
    return result;
}

}  // namespace veldrin::TrayIconRenderer
