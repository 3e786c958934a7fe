#include "Veldrin/UI/Displays/WheelThemePreview.h"

#include <QPainter>

#include "Veldrin/UI/Displays/WheelPainter.h"

namespace veldrin {

WheelThemePreview::WheelThemePreview(WheelTheme theme, QWidget* parent)
    : QWidget(parent), theme_(theme) {
    setFixedSize(kSide, kSide);
    // Clicks belong to the button around it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WheelThemePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    WheelPainter::paint(painter, WheelDrawing::sample(theme_, std::min(width(), height())));
}

}  // namespace veldrin
