#include "Veldrin/UI/Dashboard/PanelBackground.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "Veldrin/UI/Models/Shell/AppearanceColors.h"

namespace veldrin {

PanelBackground::PanelBackground(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground, false);
}

void PanelBackground::pinOnDrag(PanelState& state) {
    onDragStart = [&state] { state.setPinned(true); };
}

QWidget* PanelBackground::movedWindow() const {
    QWidget* own = window();
    if (own == this) return nullptr;  // no window of its own to move
    if (QWidget* parent = own->parentWidget()) return parent->window();
    return own;
}

void PanelBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    if (fillRadius_) {
        path.addRoundedRect(QRectF(rect()), *fillRadius_, *fillRadius_);
    } else {
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
    QColor fill = palette().color(QPalette::Window);
    fill.setAlphaF(window()->testAttribute(Qt::WA_TranslucentBackground)
                       ? AppearanceColors::kPanelOpacity
                       : 1.0);
    painter.fillPath(path, fill);
    if (fillRadius_) return;
    painter.setPen(QColor(128, 128, 128, 90));
    painter.drawPath(path);
}

void PanelBackground::mousePressEvent(QMouseEvent* event) {
    event->accept();
    QWidget* moved = movedWindow();
    if (!moved || moved == this) return;
    const QPointF mouse = event->globalPosition();
    drag_.press({mouse.x(), mouse.y()}, {double(moved->x()), double(moved->y())});
}

void PanelBackground::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    const QPointF mouse = event->globalPosition();
    const auto move = drag_.drag({mouse.x(), mouse.y()});
    if (!move) return;
    if (move->started && onDragStart) onDragStart();
    if (QWidget* moved = movedWindow()) {
        moved->move(qRound(move->origin.x), qRound(move->origin.y));
    }
}

void PanelBackground::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    drag_.release();
}

}  // namespace veldrin
