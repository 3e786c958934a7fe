#include "Veldrin/UI/Inspector/AttentionRingOverlay.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "Veldrin/UI/Inspector/InspectorStyle.h"
#include "Veldrin/UI/Models/Inspector/AttentionRing.h"

namespace veldrin {

QWidget* AttentionRingOverlay::hostOf(QWidget* field) {
    for (QWidget* ancestor = field->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        QWidget* parent = ancestor->parentWidget();
        if (parent && qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) &&
            static_cast<QAbstractScrollArea*>(parent->parentWidget())->viewport() == parent) {
            return ancestor;  // the content of a scroll area
        }
        if (ancestor->isWindow()) return ancestor;
    }
    return field->parentWidget();
}

AttentionRingOverlay::AttentionRingOverlay(QWidget* field)
    : QWidget(hostOf(field)), field_(field), fade_(new QVariantAnimation(this)) {
    setObjectName("attentionRing");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    fade_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        presence_ = value.toDouble();
        update();
    });
    for (QWidget* widget = field; widget && widget != parentWidget();
         widget = widget->parentWidget()) {
        widget->installEventFilter(this);
        watched_.emplace_back(widget);
    }
    connect(field, &QObject::destroyed, this, &QObject::deleteLater);
    follow();
}

std::function<void(bool)> AttentionRingOverlay::ringSwitch(QWidget* field) {
    auto* ring = new AttentionRingOverlay(field);
    return [ring = QPointer<AttentionRingOverlay>(ring)](bool on) {
        if (ring) ring->setActive(on);
    };
}

void AttentionRingOverlay::setActive(bool isActive) {
    if (isActive == isActive_) return;
    isActive_ = isActive;
    fade_->stop();
    fade_->setStartValue(presence_);
    fade_->setEndValue(isActive ? 1.0 : 0.0);
    fade_->setDuration(static_cast<int>(AttentionRing::duration(isActive) * 1000));
    fade_->start();
    follow();
}

void AttentionRingOverlay::follow() {
    if (!field_) return;
    const int outset = static_cast<int>(AttentionRing::kOutset);
    const QRect field(field_->mapTo(parentWidget(), QPoint(0, 0)), field_->size());
    setGeometry(field.adjusted(-outset, -outset, outset, outset));
    setVisible(field_->isVisibleTo(parentWidget()));
    raise();
}

bool AttentionRingOverlay::eventFilter(QObject* watched, QEvent* event) {
    const bool isWatched = std::any_of(watched_.begin(), watched_.end(),
                                       [watched](const auto& widget) { return widget == watched; });
    if (isWatched) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                follow();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AttentionRingOverlay::paintEvent(QPaintEvent*) {
    const AttentionRing::Look look = AttentionRing::look(presence_);
    if (look.stroke <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = InspectorStyle::accent(this);
    const double r = AttentionRing::kCornerRadius;
    QPainterPath ring;
    ring.addRoundedRect(QRectF(rect()), r, r);
    painter.fillPath(ring, InspectorStyle::withAlpha(accent, look.fill));
    // The stroke lies inside the ring's edge.
    const double half = AttentionRing::kStrokeWidth / 2;
    painter.setPen(
        QPen(InspectorStyle::withAlpha(accent, look.stroke), AttentionRing::kStrokeWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), r - half, r - half);
}

}  // namespace veldrin
