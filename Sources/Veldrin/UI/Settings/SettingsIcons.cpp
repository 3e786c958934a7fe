#include "Veldrin/UI/Settings/SettingsIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <optional>

#include "Veldrin/UI/Common/SymbolPainter.h"

namespace veldrin::SettingsIcons {
namespace {

constexpr int kSide = 16;     // points
constexpr double kScale = 3;  // pixels per point, sharp on scaled screens too

// The angle a chevron points to, in degrees counter-clockwise from the right.
std::optional<double> chevronAngle(std::string_view symbol) {
    if (symbol == "chevron.right" || symbol == "chevron.right.2") return 0;
    if (symbol == "chevron.up") return 90;
    if (symbol == "chevron.left" || symbol == "chevron.left.2") return 180;
    if (symbol == "chevron.down") return 270;
    return std::nullopt;
}

// One ">" whose tip is `tip` points right of the centre line.
void drawChevron(QPainter& painter, double tip) {
    QPainterPath path;
    path.moveTo(tip - 3.5, -5);
    path.lineTo(tip, 0);
    path.lineTo(tip - 3.5, 5);
    painter.drawPath(path);
}

void drawChevrons(QPainter& painter, double angle, bool isDouble, const QColor& color) {
    painter.save();
    painter.translate(kSide / 2.0, kSide / 2.0);
    painter.rotate(-angle);
    painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (isDouble) {
        drawChevron(painter, 0.5);
        drawChevron(painter, 5);
    } else {
        drawChevron(painter, 2);
    }
    painter.restore();
}

void drawCheckmarkCircle(QPainter& painter, const QColor& color) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(1, 1, kSide - 2, kSide - 2));
    QPainterPath check;
    check.moveTo(4.6, 8.4);
    check.lineTo(7, 10.8);
    check.lineTo(11.4, 5.6);
    painter.setPen(QPen(Qt::white, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(check);
}

void drawRing(QPainter& painter, const QColor& color) {
    painter.setPen(QPen(color, 1.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(1.7, 1.7, kSide - 3.4, kSide - 3.4));
}

// A ring with three dots across.
void drawEllipsisCircle(QPainter& painter, const QColor& color) {
    drawRing(painter, color);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const double x : {4.9, 8.0, 11.1}) painter.drawEllipse(QPointF(x, 8), 1.0, 1.0);
}

// The drawing of a symbol other than a chevron; none for an unknown one.
using Drawing = void (*)(QPainter&, const QColor&);
Drawing drawing(std::string_view symbol) {
    if (symbol == "checkmark.circle.fill") return drawCheckmarkCircle;
    if (symbol == "circle") return drawRing;
    if (symbol == "ellipsis.circle") return drawEllipsisCircle;
    return nullptr;
}

}  // namespace

QIcon icon(std::string_view symbol, const QColor& color) {
    // The information and warning marks are the ones the rest of the app draws.
    if (SymbolPainter::draws(symbol) && !chevronAngle(symbol)) {
        return SymbolPainter::icon(symbol, color, static_cast<int>(kSide));
    }
    const auto angle = chevronAngle(symbol);
    const Drawing draw = drawing(symbol);
    if (!angle && !draw) return {};
    QPixmap pixmap(qRound(kSide * kScale), qRound(kSide * kScale));
    pixmap.setDevicePixelRatio(kScale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (angle) {
        drawChevrons(painter, *angle, symbol.ends_with(".2"), color);
    } else {
        draw(painter, color);
    }
    painter.end();
    return QIcon(pixmap);
}

}  // namespace veldrin::SettingsIcons
