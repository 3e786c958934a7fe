#include "Veldrin/UI/Common/ControlPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "Veldrin/UI/Common/TextColors.h"

namespace veldrin {

namespace {

// Layers of a glow's halo: each a wider, fainter stroke around the shape.
constexpr int kGlowLayers = 6;

QRectF toQt(const Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

QPointF toQt(const Point& point) {
    return {point.x, point.y};
}

// The outline of a shape; an arc or a line is an open path that is only stroked. The
// drawings' angles grow clockwise on a y-down canvas, Qt's counter-clockwise: hence −angle.
QPainterPath pathOf(const Shape& shape, double inset = 0) {
    QPainterPath path;
    const QRectF rect = toQt(shape.rect).adjusted(inset, inset, -inset, -inset);
    switch (shape.kind) {
        case Shape::Kind::ellipse:
            path.addEllipse(rect);
            break;
        case Shape::Kind::roundedRect: {
            const double corner =
                std::clamp(shape.corner - inset, 0.0, std::min(rect.width(), rect.height()) / 2);
            path.addRoundedRect(rect, corner, corner);
            break;
        }
        case Shape::Kind::polygon:
            if (shape.points.empty()) break;
            path.moveTo(toQt(shape.points.front()));
            for (std::size_t i = 1; i < shape.points.size(); ++i)
                path.lineTo(toQt(shape.points[i]));
            path.closeSubpath();
            break;
        case Shape::Kind::arc: {
            const QRectF circle(shape.center.x - shape.radius, shape.center.y - shape.radius,
                                2 * shape.radius, 2 * shape.radius);
            path.arcMoveTo(circle, -shape.startDegrees);
            path.arcTo(circle, -shape.startDegrees, -(shape.endDegrees - shape.startDegrees));
            break;
        }
        case Shape::Kind::line:
            if (shape.points.size() < 2) break;
            path.moveTo(toQt(shape.points[0]));
            path.lineTo(toQt(shape.points[1]));
            break;
    }
    if (shape.rotationDegrees != 0) {
        QTransform turn;
        turn.translate(shape.pivot.x, shape.pivot.y);
        turn.rotate(shape.rotationDegrees);
        turn.translate(-shape.pivot.x, -shape.pivot.y);
        path = turn.map(path);
    }
    return path;
}

bool isOpen(const Shape& shape) {
    return shape.kind == Shape::Kind::arc || shape.kind == Shape::Kind::line;
}

QFont::Weight qtWeight(TextMark::Weight weight) {
    switch (weight) {
        case TextMark::Weight::regular:
            return QFont::Normal;
        case TextMark::Weight::medium:
            return QFont::Medium;
        case TextMark::Weight::semibold:
            return QFont::DemiBold;
        case TextMark::Weight::bold:
            return QFont::Bold;
    }
    return QFont::Normal;
}

}  // namespace

DrawingPalette DrawingPalette::from(const QPalette& palette) {
    return {palette.color(QPalette::WindowText), TextColors::secondary(palette),
            palette.color(QPalette::Highlight)};
}

DrawingPalette DrawingPalette::light() {
    return {QColor(0, 0, 0), QColor(0, 0, 0, 140), QColor(10, 122, 255)};
}

DrawingPalette DrawingPalette::dark() {
    return {QColor(255, 255, 255), QColor(255, 255, 255, 140), QColor(10, 132, 255)};
}

QColor DrawingPalette::resolve(const DrawColor& color) const {
    QColor base;
    switch (color.kind) {
        case DrawColor::Kind::rgb:
            base = QColor::fromRgbF(static_cast<float>(color.rgb.red),
                                    static_cast<float>(color.rgb.green),
                                    static_cast<float>(color.rgb.blue));
            break;
        case DrawColor::Kind::primary:
            base = text;
            break;
        case DrawColor::Kind::secondary:
            base = secondaryText;
            break;
        case DrawColor::Kind::accent:
            base = highlight;
            break;
    }
    base.setAlphaF(static_cast<float>(std::clamp(base.alphaF() * color.opacity, 0.0, 1.0)));
    return base;
}

void ControlPainter::paintGlow(const Mark& mark, const Glow& glow) {
    QColor color = palette_.resolve(glow.color);
    if (color.alphaF() <= 0 || glow.radius <= 0) return;
    const QPainterPath path = pathOf(mark.shape);
    painter_.save();
    painter_.translate(glow.dx, glow.dy);
    // A halo fading outwards: strokes of growing width, each adding a little of the colour.
    color.setAlphaF(color.alphaF() / kGlowLayers);
    const double base = mark.stroke ? mark.lineWidth : 0;
    for (int layer = kGlowLayers; layer >= 1; --layer) {
        QPen pen(color, base + 2 * glow.radius * layer / kGlowLayers);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter_.strokePath(path, pen);
    }
    if (!isOpen(mark.shape)) painter_.fillPath(path, color);
    painter_.restore();
}

void ControlPainter::paint(const Mark& mark) {
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing);
    if (mark.glow) paintGlow(mark, *mark.glow);
    const QPainterPath path = pathOf(mark.shape);
    if (mark.gradient) {
        QRadialGradient gradient(toQt(mark.gradient->center), mark.gradient->radius);
        gradient.setColorAt(0, palette_.resolve(mark.gradient->from));
        gradient.setColorAt(1, palette_.resolve(mark.gradient->to));
        painter_.fillPath(path, gradient);
    } else if (mark.fill && !isOpen(mark.shape)) {
        painter_.fillPath(path, palette_.resolve(*mark.fill));
    }
    if (mark.stroke && mark.lineWidth > 0) {
        QPen pen(palette_.resolve(*mark.stroke), mark.lineWidth);
        pen.setCapStyle(mark.roundCaps ? Qt::RoundCap : Qt::FlatCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter_.strokePath(mark.strokesInside ? pathOf(mark.shape, mark.lineWidth / 2) : path,
                            pen);
    }
    painter_.restore();
}

void ControlPainter::paint(const std::vector<Mark>& marks) {
    for (const Mark& mark : marks) paint(mark);
}

void ControlPainter::paint(const TextMark& text) {
    if (text.text.empty() || text.size <= 0) return;
    painter_.save();
    painter_.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter_.font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(text.size))));
    font.setWeight(qtWeight(text.weight));
    const QString string = QString::fromStdString(text.text);
    QRectF frame = toQt(text.frame);
    // Shrink to fit one line down to the minimum scale, then elide what still does not fit.
    if (text.maxLines == 1 && text.minimumScale < 1) {
        const double width = QFontMetricsF(font).horizontalAdvance(string);
        if (width > frame.width() && width > 0) {
            const double scale = std::max(frame.width() / width, text.minimumScale);
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(text.size * scale))));
        }
    }
    painter_.setFont(font);
    painter_.setPen(palette_.resolve(text.color));
    if (text.rotationDegrees != 0) {
        const QPointF centre = frame.center();
        painter_.translate(centre);
        painter_.rotate(text.rotationDegrees);
        frame = QRectF(-frame.width() / 2, -frame.height() / 2, frame.width(), frame.height());
    }
    const Qt::Alignment horizontal =
        text.alignment == TextMark::Alignment::center ? Qt::AlignHCenter : Qt::AlignLeft;
    const Qt::Alignment vertical =
        text.alignment == TextMark::Alignment::center ? Qt::AlignVCenter : Qt::AlignTop;
    const QFontMetricsF metrics(font);
    if (text.maxLines > 1) {
        painter_.drawText(frame, static_cast<int>(horizontal | vertical) | Qt::TextWordWrap,
                          string);
    } else {
        painter_.drawText(frame, static_cast<int>(horizontal | vertical),
                          metrics.elidedText(string, Qt::ElideRight, frame.width()));
    }
    painter_.restore();
}

void ControlPainter::paint(const LEDRingView& view, QSizeF size) {
    switch (view.drawing()) {
        case LEDRingView::Drawing::pad:
            paint(view.pad(size.width(), size.height()).marks());
            return;
        case LEDRingView::Drawing::fader:
            paint(view.fader(size.width(), size.height()).marks());
            return;
        case LEDRingView::Drawing::ring: {
            const auto ring = view.ring(size.width(), size.height());
            paint(ring.marks());
            paint(ring.value);
            return;
        }
    }
}

void ControlPainter::paint(const FaceFaderView& view, QSizeF size) {
    if (const auto count = view.segmentCount()) {
        paint(view.lights(*count, size.width(), size.height()).segments);
    } else {
        paint(view.slot(size.width(), size.height()).marks());
    }
}

void ControlPainter::paint(const KnobCapView& view) {
    paint(view.drawing().marks());
}

void ControlPainter::paint(const KnobScreenView& view, QSizeF size) {
    const auto screen = view.drawing(size.width(), size.height());
    paint(screen.marks());
    paint(screen.name);
    paint(screen.value);
}

}  // namespace veldrin
