#include "Veldrin/UI/Displays/KnobHUDPanel.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>

#include "Veldrin/UI/Common/KnobIcon.h"
#include "Veldrin/UI/Common/MutedIconImage.h"
#include "Veldrin/UI/Common/ThemeIconAvailability.h"
#include "Veldrin/UI/Models/Common/MutedIcon.h"
#include "Veldrin/UI/Models/Displays/HUDPlacement.h"

namespace veldrin {
namespace {

constexpr double kRadius = 14;
constexpr int kPadding = 16;
constexpr int kIconGap = 10;
const QColor kText = Qt::white;

}  // namespace

struct KnobHUDPanel::Icons {
    explicit Icons(const Workspace* desktop) : workspace(desktop), availability(desktop) {}
    const Workspace* workspace;
    ThemeIconAvailability availability;
    MutedIcon muted{availability};
};

KnobHUDPanel::KnobHUDPanel(const Workspace* workspace)
    : OnScreenWindow("knobHUD"),
      icons_(std::make_unique<Icons>(workspace)),
      fade_(new QPropertyAnimation(this, "windowOpacity", this)) {
    setFixedSize(HUDPlacement::kWidth, HUDPlacement::kHeight);
}

QIcon KnobHUDPanel::icon() const {
    if (!message_.icon) return {};
    if (message_.isMuted) {
        const QIcon muted =
            MutedIconImage::image(icons_->muted, *message_.icon, kIconPointSize, kText);
        if (!muted.isNull()) return muted;
    }
    return KnobIcon::text(icons_->workspace, *message_.icon, MutedIconImage::side(kIconPointSize),
                          kText);
}

KnobHUDPanel::~KnobHUDPanel() = default;

void KnobHUDPanel::present(const KnobHUDMessage& message, HUDPosition position) {
    message_ = message;
    fade_->stop();
    setWindowOpacity(1.0);
    if (QScreen* screen = pointerScreen()) {
        const QRect area = screen->availableGeometry();
        const HUDPlacement::Rect frame =
            HUDPlacement::frame({area.x(), area.y(), area.width(), area.height()}, position);
        move(frame.x, frame.y);
    }
    setAccessibleName(QString::fromStdString(message.line()));
    show();
    update();
}

void KnobHUDPanel::fade(double seconds) {
    fade_->stop();
    fade_->setDuration(static_cast<int>(seconds * 1000));
    fade_->setStartValue(windowOpacity());
    fade_->setEndValue(0.0);
    fade_->start();
}

void KnobHUDPanel::dismiss() {
    fade_->stop();
    hide();
}

void KnobHUDPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintPanel(painter, kRadius, QColor(28, 28, 30, 225));

    QRect inner = rect().adjusted(kPadding, 8, -kPadding, -8);
    if (const QIcon image = icon(); !image.isNull()) {
        const int side = MutedIconImage::side(kIconPointSize);
        image.paint(&painter, QRect(inner.x(), inner.center().y() - side / 2 + 1, side, side));
        inner.setLeft(inner.x() + side + kIconGap);
    }
    QFont titleFont = font();
    titleFont.setPointSizeF(message_.value.empty() ? 15 : 11);
    titleFont.setBold(message_.value.empty());
    QFont valueFont = font();
    valueFont.setPointSizeF(14);
    valueFont.setBold(true);
    const QString title = QString::fromStdString(message_.title);
    painter.setPen(QColor(255, 255, 255, message_.value.empty() ? 255 : 190));
    painter.setFont(titleFont);
    if (message_.value.empty()) {
        painter.drawText(inner, Qt::AlignCenter,
                         QFontMetrics(titleFont).elidedText(title, Qt::ElideRight, inner.width()));
        return;
    }
    const QRect titleBox(inner.x(), inner.y(), inner.width(), inner.height() / 2 - 2);
    const QRect valueBox(inner.x(), inner.y() + inner.height() / 2 - 2, inner.width(),
                         inner.height() / 2 + 2);
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(titleFont).elidedText(title, Qt::ElideRight, inner.width()));
    painter.setPen(Qt::white);
    painter.setFont(valueFont);
    painter.drawText(valueBox, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(valueFont).elidedText(QString::fromStdString(message_.value),
                                                        Qt::ElideRight, inner.width()));
}

}  // namespace veldrin
