#include "Veldrin/UI/Settings/LearnedCell.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QEasingCurve>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSymbols.h"

namespace veldrin {

namespace {

constexpr int kSymbolHeight = 22;
constexpr int kSpacing = 3;

QFont caption2Font(const QFont& base) {
    QFont font = base;
    font.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() * 0.78 : 8);
    return font;
}

}  // namespace

LearnedCell::LearnedCell(Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)), fade_(new QVariantAnimation(this)) {
    setObjectName("learnedCell");
    setFixedSize(kWidth, kHeight);
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    shownFill_ = fill(false);
    fade_->setDuration(kFadeMilliseconds);
    fade_->setEasingCurve(QEasingCurve::OutCubic);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        shownFill_ = value.value<QColor>();
        update();
    });
}

// The accent colour at 25 % while touched last, else the text colour at 6 %.
QColor LearnedCell::fill(bool touched) const {
    QColor color =
        touched ? palette().color(QPalette::Highlight) : palette().color(QPalette::WindowText);
    color.setAlphaF(touched ? 0.25f : 0.06f);
    return color;
}

void LearnedCell::setTile(const ControlsEditorModel::Tile& tile) {
    const bool touchChanged = tile.isTouched != tile_.isTouched;
    tile_ = tile;
    setToolTip(QString::fromStdString(tile.message));
    if (touchChanged) {
        fade_->stop();
        fade_->setStartValue(shownFill_);
        fade_->setEndValue(fill(tile.isTouched));
        fade_->start();
    }
    update();
}

void LearnedCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    QPainterPath backdrop;
    backdrop.addRoundedRect(box, kRadius, kRadius);
    painter.fillPath(backdrop, shownFill_);
    if (tile_.isSelected) {
        // 2 points wide, inside the edge.
        QPainterPath border;
        border.addRoundedRect(box.adjusted(1, 1, -1, -1), kRadius - 1, kRadius - 1);
        painter.strokePath(border, QPen(palette().color(QPalette::Highlight), 2));
    }

    const QColor text = palette().color(QPalette::WindowText);
    const QFont labelFont = [&] {
        QFont font = caption2Font(this->font());
        font.setWeight(QFont::Medium);
        return font;
    }();
    QFont numberFont = caption2Font(this->font());
    numberFont.setStyleHint(QFont::Monospace);
    numberFont.setFamily(QStringLiteral("monospace"));
    const int labelHeight = QFontMetrics(labelFont).height();
    const int numberHeight = QFontMetrics(numberFont).height();
    const int content = kSymbolHeight + kSpacing + labelHeight + kSpacing + numberHeight;
    int y = (height() - content) / 2;

    SettingsSymbols::paint(painter, tile_.symbol, QRectF(0, y, width(), kSymbolHeight), text);
    y += kSymbolHeight + kSpacing;
    painter.setFont(labelFont);
    painter.setPen(text);
    const QRect labelBox(2, y, width() - 4, labelHeight);
    painter.drawText(labelBox, Qt::AlignCenter,
                     QFontMetrics(labelFont).elidedText(QString::fromStdString(tile_.label),
                                                        Qt::ElideRight, labelBox.width()));
    y += labelHeight + kSpacing;
    painter.setFont(numberFont);
    painter.setPen(SettingsForm::secondaryColor(palette()));
    painter.drawText(QRect(0, y, width(), numberHeight), Qt::AlignCenter,
                     QString::fromStdString(tile_.caption));
}

void LearnedCell::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = true;
    pressedAt_ = event->position().toPoint();
    if (actions_.clicked) actions_.clicked();
}

void LearnedCell::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return;
    if ((event->position().toPoint() - pressedAt_).manhattanLength() <
        QApplication::startDragDistance()) {
        return;
    }
    pressed_ = false;
    if (actions_.dragStarted) actions_.dragStarted();
    auto* drag = new QDrag(this);
    auto* carried = new QMimeData;
    carried->setText(QString::fromStdString(tile_.id.uuidString()));
    drag->setMimeData(carried);
    drag->setPixmap(grab());
    drag->setHotSpot(pressedAt_);
    drag->exec(Qt::MoveAction);
}

void LearnedCell::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasText()) return event->ignore();
    if (actions_.dragEntered) actions_.dragEntered();
    event->acceptProposedAction();
}

// Over the tile the move is only proposed: the order changed when the drag came in, and
// moving again at every step would swing the tiles back and forth under the pointer.
void LearnedCell::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasText()) return event->ignore();
    event->acceptProposedAction();
}

void LearnedCell::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText()) return event->ignore();
    if (actions_.dropped) actions_.dropped();
    event->acceptProposedAction();
}

}  // namespace veldrin
