#include "Veldrin/UI/Inspector/ChooserStyle.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QWidget>
#include <algorithm>

#include "Veldrin/UI/Common/LookFollower.h"
#include "Veldrin/UI/Common/TextColors.h"

namespace veldrin::ChooserStyle {
namespace {

QFont sized(const QFont& base, int pixels) {
    QFont font(base);
    font.setPixelSize(pixels);
    return font;
}

void paintSymbol(QPainter& painter, const std::string& name, const QRectF& r, const QColor& color) {
    const auto at = [&r](double x, double y) {
        return QPointF(r.left() + x * r.width(), r.top() + y * r.height());
    };
    const double side = r.width();
    QPen pen(color, std::max(1.2, side * 0.13));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (name == "list.bullet") {
        for (const double y : {0.22, 0.5, 0.78}) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(at(0.14, y), side * 0.08, side * 0.08);
            painter.setPen(pen);
            painter.drawLine(at(0.34, y), at(0.92, y));
        }
    } else if (name == "chevron.down") {
        QPainterPath chevron;
        chevron.moveTo(at(0.2, 0.36));
        chevron.lineTo(at(0.5, 0.66));
        chevron.lineTo(at(0.8, 0.36));
        painter.strokePath(chevron, pen);
    } else {
        QPainterPath triangle;
        triangle.moveTo(at(0.5, 0.06));
        triangle.lineTo(at(0.97, 0.92));
        triangle.lineTo(at(0.03, 0.92));
        triangle.closeSubpath();
        painter.fillPath(triangle, color);
        // The exclamation mark is cut out of the triangle.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        QPen cut(Qt::black, std::max(1.0, side * 0.12));
        cut.setCapStyle(Qt::RoundCap);
        painter.setPen(cut);
        painter.drawLine(at(0.5, 0.36), at(0.5, 0.62));
        painter.drawPoint(at(0.5, 0.78));
    }
}

}  // namespace

QColor secondary(const QWidget* widget) {
    return TextColors::secondary(widget->palette());
}

QFont caption(const QFont& base) {
    return sized(base, 11);
}
QFont caption2(const QFont& base) {
    return sized(base, 10);
}
QFont callout(const QFont& base) {
    return sized(base, 12);
}

QIcon symbol(const std::string& name, const QColor& color, int size) {
    QIcon icon;
    for (const int scale : {1, 2}) {
        QPixmap pixmap(size * scale, size * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paintSymbol(painter, name, QRectF(0, 0, size * scale, size * scale), color);
        painter.end();
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

void showWarningTriangle(QLabel* icon, int size) {
    LookFollower::setPixmap(icon, [size](const QPalette& palette) {
        return symbol("exclamationmark.triangle.fill", TextColors::warning(palette), size)
            .pixmap(size, size);
    });
}

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace veldrin::ChooserStyle
