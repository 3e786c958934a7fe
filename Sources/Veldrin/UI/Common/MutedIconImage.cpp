#include "Veldrin/UI/Common/MutedIconImage.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <optional>

#include "Veldrin/UI/Common/SymbolPainter.h"
#include "Veldrin/UI/Models/Common/KnobIcons.h"
#include "Veldrin/UI/Models/Common/MutedIcon.h"

namespace veldrin::MutedIconImage {
namespace {

QPen roundPen(const QColor& color, double width) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// `symbol` with the cut line through it.
QIcon struckThrough(const QIcon& symbol, double pointSize, const QColor& color) {
    constexpr qreal kRatio = 2;  // sharp on a doubled screen
    const int box = side(pointSize);
    QPixmap canvas(box * static_cast<int>(kRatio), box * static_cast<int>(kRatio));
    canvas.setDevicePixelRatio(kRatio);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole(0, 0, box, box);
    symbol.paint(&painter, whole.toRect());
    const QLineF line(whole.left() + 0.08 * whole.width(), whole.top() + 0.04 * whole.height(),
                      whole.right() - 0.08 * whole.width(), whole.bottom() - 0.04 * whole.height());
    // A clear gap first, so the line stands apart from the shape it crosses.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(roundPen(Qt::black, std::max(0.24 * pointSize, 2.4)));
    painter.drawLine(line);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(roundPen(color, std::max(0.1 * pointSize, 1.1)));
    painter.drawLine(line);
    painter.end();
    return QIcon(canvas);
}

}  // namespace

int side(double pointSize) {
    return static_cast<int>(std::lround(pointSize * kBoxPerPoint));
}

QIcon image(MutedIcon& muted, const std::string& symbol, double pointSize, const QColor& color) {
    if (KnobIcons::appID(symbol)) return {};
    if (const std::optional<std::string> slashed = muted.slashedName(symbol)) {
        const QIcon image = SymbolPainter::icon(*slashed, color, side(pointSize));
        if (!image.isNull()) return image;
    }
    const QIcon own = SymbolPainter::icon(symbol, color, side(pointSize));
    if (own.isNull()) return {};
    return struckThrough(own, pointSize, color);
}

}  // namespace veldrin::MutedIconImage
