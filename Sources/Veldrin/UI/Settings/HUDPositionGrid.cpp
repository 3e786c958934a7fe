#include "Veldrin/UI/Settings/HUDPositionGrid.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>

#include "Veldrin/UI/Settings/SettingsForm.h"

namespace veldrin {
namespace {

QString positionName(HUDPosition position) {
    return QString::fromUtf8(label(position).data(), label(position).size());
}

}  // namespace

// The miniature screen with its nine spots.
class HUDPositionGrid::Screen : public QWidget {
  public:
    explicit Screen(HUDPositionGrid& grid) : QWidget(&grid), grid_(grid) {
        setObjectName("positionScreen");
        setFixedSize(kWidth, kHeight);
        setCursor(Qt::PointingHandCursor);
        setMouseTracking(true);
    }

    HUDPosition current = HUDPosition::topRight;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor primary = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                               QPalette::WindowText);
        const auto tinted = [&primary](double opacity) {
            QColor color = primary;
            color.setAlphaF(opacity);
            return color;
        };
        const QRectF screen = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath outline;
        outline.addRoundedRect(screen, kRadius, kRadius);
        painter.fillPath(outline, tinted(kFillOpacity));
        // The top panel's strip keeps the screen's rounded top corners.
        painter.save();
        painter.setClipPath(outline);
        painter.fillRect(QRectF(screen.left(), screen.top(), screen.width(), kStripHeight),
                         tinted(kStripOpacity));
        painter.restore();
        painter.setPen(QPen(tinted(kOutlineOpacity), 1));
        painter.drawPath(outline);
        painter.setPen(Qt::NoPen);
        for (const HUDPosition position : allCases<HUDPosition>()) {
            const bool isCurrent = position == current;
            const QSizeF size = isCurrent ? kCurrentSpot : kOtherSpot;
            QRectF spot(QPointF(), size);
            spot.moveCenter(cell(position).center());
            painter.setBrush(isCurrent ? palette().color(QPalette::Highlight)
                                       : tinted(kSpotOpacity));
            painter.drawRoundedRect(spot, kSpotRadius, kSpotRadius);
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        const auto position = positionAt(event->position());
        if (position && grid_.onChoose) grid_.onChoose(*position);
    }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            if (const auto position = positionAt(help->pos())) {
                QToolTip::showText(help->globalPos(), positionName(*position), this,
                                   cell(*position).toAlignedRect());
            } else {
                QToolTip::hideText();
            }
            return true;
        }
        return QWidget::event(event);
    }

  private:
    HUDPositionGrid& grid_;
};

HUDPositionGrid::HUDPositionGrid(QWidget* parent) : QWidget(parent) {
    setObjectName("hudPositionGrid");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    screen_ = new Screen(*this);
    column->addWidget(screen_, 0, Qt::AlignHCenter);
    caption_ = SettingsForm::secondaryLabel();
    caption_->setObjectName("positionCaption");
    caption_->setFont(SettingsForm::captionFont(font()));
    caption_->setAlignment(Qt::AlignHCenter);
    caption_->setWordWrap(false);
    column->addWidget(caption_, 0, Qt::AlignHCenter);
    setSelection(HUDPosition::topRight);
}

void HUDPositionGrid::setSelection(HUDPosition position) {
    screen_->current = position;
    caption_->setText(positionName(position));
    screen_->setAccessibleName(positionName(position));
    screen_->update();
}

HUDPosition HUDPositionGrid::selection() const {
    return screen_->current;
}

QRectF HUDPositionGrid::cell(HUDPosition position) {
    const double width = (kWidth - 2 * kInset) / 3;
    const double height = (kHeight - kTopInset - kInset) / 3;
    return {kInset + HUDPositions::column(position) * width,
            kTopInset + HUDPositions::row(position) * height, width, height};
}

std::optional<HUDPosition> HUDPositionGrid::positionAt(QPointF point) {
    for (const HUDPosition position : allCases<HUDPosition>()) {
        if (cell(position).contains(point)) return position;
    }
    return std::nullopt;
}

}  // namespace veldrin
