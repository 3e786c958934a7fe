#include "Veldrin/UI/Common/SymbolPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "Veldrin/UI/Common/DesktopIconTheme.h"
#include "Veldrin/UI/Models/Common/SymbolIcons.h"

namespace veldrin::SymbolPainter {
namespace {

// A point in the unit square of the drawing.
using At = std::function<QPointF(double, double)>;

QPen penOf(const QColor& color, double width) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void paintLock(QPainter& painter, bool open, const At& at, double side, const QColor& color) {
    const QRectF body(at(0.18, 0.45), at(0.82, 0.95));
    QPainterPath shackle;
    const double left = open ? 0.5 : 0.3;
    const QRectF arc(at(left, 0.08), at(left + 0.4, 0.6));
    shackle.moveTo(at(left, 0.46));
    shackle.lineTo(at(left, 0.3));
    shackle.arcTo(arc, 180, -180);
    shackle.lineTo(at(left + 0.4, open ? 0.3 : 0.46));
    painter.strokePath(shackle, penOf(color, std::max(1.0, side * 0.12)));
    QPainterPath lock;
    lock.addRoundedRect(body, side * 0.08, side * 0.08);
    painter.fillPath(lock, color);
}

void paintShift(QPainter& painter, bool filled, const At& at, double side, const QColor& color) {
    QPainterPath arrow;
    arrow.moveTo(at(0.5, 0.08));
    arrow.lineTo(at(0.94, 0.52));
    arrow.lineTo(at(0.7, 0.52));
    arrow.lineTo(at(0.7, 0.92));
    arrow.lineTo(at(0.3, 0.92));
    arrow.lineTo(at(0.3, 0.52));
    arrow.lineTo(at(0.06, 0.52));
    arrow.closeSubpath();
    if (filled) {
        painter.fillPath(arrow, color);
    } else {
        painter.strokePath(arrow, penOf(color, std::max(1.0, side * 0.09)));
    }
}

void paintChevron(QPainter& painter, const At& at, double side, const QColor& color) {
    QPainterPath chevron;
    chevron.moveTo(at(0.15, 0.32));
    chevron.lineTo(at(0.5, 0.68));
    chevron.lineTo(at(0.85, 0.32));
    painter.strokePath(chevron, penOf(color, std::max(1.2, side * 0.18)));
}

// Lines cut out of a filled shape (the mark in a triangle, the cross in a disc).
void cut(QPainter& painter, double width, const std::function<void()>& draw) {
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.setPen(penOf(Qt::black, width));
    draw();
    painter.restore();
}

void paintWarning(QPainter& painter, const At& at, double side, const QColor& color) {
    QPainterPath triangle;
    triangle.moveTo(at(0.5, 0.06));
    triangle.lineTo(at(0.97, 0.92));
    triangle.lineTo(at(0.03, 0.92));
    triangle.closeSubpath();
    painter.fillPath(triangle, color);
    cut(painter, std::max(1.0, side * 0.12), [&] {
        painter.drawLine(at(0.5, 0.36), at(0.5, 0.62));
        painter.drawPoint(at(0.5, 0.78));
    });
}

void paintCross(QPainter& painter, const At& at, double side, const QColor& color) {
    QPainterPath disc;
    disc.addEllipse(QRectF(at(0.04, 0.04), at(0.96, 0.96)));
    painter.fillPath(disc, color);
    cut(painter, std::max(1.0, side * 0.11), [&] {
        painter.drawLine(at(0.34, 0.34), at(0.66, 0.66));
        painter.drawLine(at(0.66, 0.34), at(0.34, 0.66));
    });
}

void paintPencil(QPainter& painter, const At& at, double side, const QColor& color) {
    const QPen pen = penOf(color, std::max(1.0, side * 0.1));
    QPainterPath body;
    body.moveTo(at(0.2, 0.66));
    body.lineTo(at(0.66, 0.2));
    body.lineTo(at(0.8, 0.34));
    body.lineTo(at(0.34, 0.8));
    body.lineTo(at(0.14, 0.86));
    body.closeSubpath();
    painter.strokePath(body, pen);
    painter.setPen(pen);
    painter.drawLine(at(0.58, 0.28), at(0.72, 0.42));
}

void paintInfo(QPainter& painter, const At& at, double side, const QColor& color) {
    const QPen pen = penOf(color, std::max(1.0, side * 0.09));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(at(0.06, 0.06), at(0.94, 0.94)));
    painter.setPen(penOf(color, std::max(1.0, side * 0.11)));
    painter.drawLine(at(0.5, 0.45), at(0.5, 0.74));
    painter.drawPoint(at(0.5, 0.28));
}

void paintArrowUp(QPainter& painter, const At& at, double side, const QColor& color) {
    QPainterPath arrow;
    arrow.moveTo(at(0.2, 0.45));
    arrow.lineTo(at(0.5, 0.14));
    arrow.lineTo(at(0.8, 0.45));
    arrow.moveTo(at(0.5, 0.16));
    arrow.lineTo(at(0.5, 0.88));
    painter.strokePath(arrow, penOf(color, std::max(1.2, side * 0.11)));
}

void paintMinusCircle(QPainter& painter, const At& at, double side, const QColor& color) {
    painter.setPen(penOf(color, std::max(1.0, side * 0.09)));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(at(0.06, 0.06), at(0.94, 0.94)));
    painter.setPen(penOf(color, std::max(1.0, side * 0.1)));
    painter.drawLine(at(0.3, 0.5), at(0.7, 0.5));
}

void paintDashedCircle(QPainter& painter, const At& at, double side, const QColor& color) {
    const QRectF circle(at(0.08, 0.08), at(0.92, 0.92));
    const QPen pen = penOf(color, std::max(1.0, side * 0.09));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Eight dashes around the circle, each 25 degrees long.
    for (int i = 0; i < 8; ++i) painter.drawArc(circle, (i * 45 + 10) * 16, 25 * 16);
}

void paintNote(QPainter& painter, const At& at, double side, const QColor& color) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.save();
    const QPointF head = at(0.34, 0.78);
    painter.translate(head);
    painter.rotate(-20);
    painter.drawEllipse(QPointF(0, 0), side * 0.19, side * 0.14);
    painter.restore();
    painter.setPen(penOf(color, std::max(1.0, side * 0.09)));
    painter.drawLine(at(0.5, 0.76), at(0.5, 0.1));
    QPainterPath flag;
    flag.moveTo(at(0.5, 0.1));
    flag.cubicTo(at(0.62, 0.22), at(0.84, 0.28), at(0.76, 0.5));
    painter.strokePath(flag, penOf(color, std::max(1.0, side * 0.09)));
}

void paintCheck(QPainter& painter, const At& at, double side, const QColor& color) {
    QPainterPath check;
    check.moveTo(at(0.14, 0.54));
    check.lineTo(at(0.4, 0.8));
    check.lineTo(at(0.88, 0.2));
    painter.strokePath(check, penOf(color, std::max(1.2, side * 0.13)));
}

using Painter = void (*)(QPainter&, const At&, double, const QColor&);

struct Entry {
    std::string_view symbol;
    Painter paint;
};

const std::array<Entry, 14> kSymbols{{
    {"lock.fill",
     [](QPainter& p, const At& a, double s, const QColor& c) { paintLock(p, false, a, s, c); }},
    {"lock.open",
     [](QPainter& p, const At& a, double s, const QColor& c) { paintLock(p, true, a, s, c); }},
    {"shift",
     [](QPainter& p, const At& a, double s, const QColor& c) { paintShift(p, false, a, s, c); }},
    {"shift.fill",
     [](QPainter& p, const At& a, double s, const QColor& c) { paintShift(p, true, a, s, c); }},
    {"chevron.down", paintChevron},
    {"exclamationmark.triangle.fill", paintWarning},
    {"xmark.circle.fill", paintCross},
    {"pencil", paintPencil},
    {"info.circle", paintInfo},
    {"circle.dashed", paintDashedCircle},
    {"music.note", paintNote},
    {"checkmark", paintCheck},
    {"arrow.up", paintArrowUp},
    {"minus.circle", paintMinusCircle},
}};

const Entry* find(std::string_view symbol) {
    const auto found = std::find_if(kSymbols.begin(), kSymbols.end(),
                                    [symbol](const Entry& e) { return e.symbol == symbol; });
    return found == kSymbols.end() ? nullptr : &*found;
}

}  // namespace

bool draws(std::string_view symbol) {
    return find(symbol) != nullptr;
}

bool paint(QPainter& painter, std::string_view symbol, const QRectF& box, const QColor& color) {
    const Entry* entry = find(symbol);
    if (!entry) return false;
    const double side = std::min(box.width(), box.height());
    const QRectF r(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    const At at = [r](double x, double y) {
        return QPointF(r.left() + x * r.width(), r.top() + y * r.height());
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    entry->paint(painter, at, side, color);
    painter.restore();
    return true;
}

QIcon icon(std::string_view symbol, const QColor& color, int size) {
    if (draws(symbol)) {
        // Drawn at twice the size, so it stays sharp on a doubled screen.
        QPixmap pixmap(size * 2, size * 2);
        pixmap.setDevicePixelRatio(2);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(painter, symbol, QRectF(0, 0, size, size), color);
        painter.end();
        return QIcon(pixmap);
    }
    const auto name = SymbolIcons::themeIconName(symbol);
    if (!name) return {};
    DesktopIconTheme::ensure();
    return QIcon::fromTheme(QString::fromUtf8(name->data(), static_cast<qsizetype>(name->size())));
}

}  // namespace veldrin::SymbolPainter
