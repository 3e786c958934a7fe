#include "Veldrin/UI/Settings/HUDPositionGrid.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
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
        addSpots();
    }

    HUDPosition current = HUDPosition::topRight;

    void setCurrent(HUDPosition position) {
        current = position;
        for (QAbstractButton* spot : spots_) {
            spot->setChecked(spot->property("position").toInt() == static_cast<int>(position));
        }
        update();
    }

    void addSpots() {
        for (const HUDPosition position : allCases<HUDPosition>()) {
            auto* spot = new Spot(this);
            spot->setObjectName(QStringLiteral("spot.") +
                                QString::fromUtf8(rawValue(position).data()));
            spot->setProperty("position", static_cast<int>(position));
            spot->setToolTip(positionName(position));
            spot->setAccessibleName(positionName(position));
            spot->setCheckable(true);
            spot->setGeometry(cell(position).toAlignedRect());
            connect(spot, &QAbstractButton::clicked, this, [this, spot, position] {
                spot->setChecked(position == current);
                if (grid_.onChoose) grid_.onChoose(position);
            });
            spots_.push_back(spot);
        }
    }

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

  private:
    // A spot's button: the whole cell takes clicks, the screen draws the bar.
    class Spot : public QAbstractButton {
      public:
        using QAbstractButton::QAbstractButton;

      protected:
        void paintEvent(QPaintEvent*) override {}
    };

    HUDPositionGrid& grid_;
    std::vector<QAbstractButton*> spots_;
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
    screen_->setCurrent(position);
    caption_->setText(positionName(position));
    screen_->setAccessibleName(positionName(position));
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

}  // namespace veldrin
