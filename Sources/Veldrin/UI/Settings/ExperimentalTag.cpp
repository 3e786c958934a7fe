#include "Veldrin/UI/Settings/ExperimentalTag.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Settings/SettingsForm.h"

namespace veldrin {

ExperimentalTag::ExperimentalTag(const QString& text, QWidget* parent)
    : QWidget(parent), text_(text.toUpper()) {
    QFont tagFont = font();
    tagFont.setPointSizeF(9);
    tagFont.setWeight(QFont::DemiBold);
    tagFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    setFont(tagFont);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

QSize ExperimentalTag::sizeHint() const {
    const QFontMetricsF metrics(font());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_))) + 2 * kPaddingX,
            static_cast<int>(std::ceil(metrics.height())) + 2 * kPaddingY};
}

void ExperimentalTag::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = TextColors::warning(palette());
    QColor outline = color;
    outline.setAlphaF(0.6f);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.setPen(QPen(outline, 1));
    painter.drawPath(frame);
    painter.setPen(color);
    painter.setFont(font());
    painter.drawText(rect().adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY), Qt::AlignCenter,
                     text_);
}

}  // namespace veldrin
