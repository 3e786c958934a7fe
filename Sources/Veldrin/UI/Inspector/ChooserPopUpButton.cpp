#include "Veldrin/UI/Inspector/ChooserPopUpButton.h"

#include <QMenu>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

#include "Veldrin/UI/Common/MenuFiller.h"

namespace veldrin {

ChooserPopUpButton::ChooserPopUpButton(QWidget* parent)
    : QPushButton(parent), menu_(new QMenu(this)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QPushButton::clicked, this, [this] { showPopUp(); });
}

ChooserPopUpButton::~ChooserPopUpButton() = default;

void ChooserPopUpButton::setTitle(const std::string& title) {
    const QString text = QString::fromStdString(title);
    if (text == title_) return;
    title_ = text;
    setAccessibleName(title_);
    updateGeometry();
    update();
}

void ChooserPopUpButton::setWidestWidth(int width) {
    widest_ = width;
    updateGeometry();
}

// The room the button takes besides its title: margins, frame and the menu indicator.
int ChooserPopUpButton::chrome() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    option.features |= QStyleOptionButton::HasMenu;
    return 2 * style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) +
           2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this) +
           style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this) + 12;
}

// The room for the title at the button's present width.
int ChooserPopUpButton::textWidth() const {
    return std::max(0, width() - chrome());
}

QString ChooserPopUpButton::shownTitle() const {
    return fontMetrics().elidedText(title_, Qt::ElideMiddle, textWidth());
}

void ChooserPopUpButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.features |= QStyleOptionButton::HasMenu;
    // Cut first, then double each "&", so the style shows the title as it stands.
    option.text = QString::fromStdString(menuLiteral(shownTitle().toStdString()));
    painter.drawControl(QStyle::CE_PushButton, option);
}

QSize ChooserPopUpButton::sizeHint() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    option.features |= QStyleOptionButton::HasMenu;
    const QSize text(fontMetrics().horizontalAdvance(title_), fontMetrics().height());
    QSize size = style()->sizeFromContents(QStyle::CT_PushButton, &option, text, this);
    // A little more than the advance: eliding measures the text's extent, which can be wider.
    size.setWidth(std::min(text.width() + chrome() + 4, widest_));
    return size;
}

QSize ChooserPopUpButton::minimumSizeHint() const {
    QSize size = sizeHint();
    size.setWidth(std::min(size.width(), 60));
    return size;
}

void ChooserPopUpButton::showPopUp() {
    fillMenu(*menu_, entries_ ? entries_() : std::vector<MenuEntry>{});
    menu_->popup(mapToGlobal(QPoint(0, height())));
}

}  // namespace veldrin
