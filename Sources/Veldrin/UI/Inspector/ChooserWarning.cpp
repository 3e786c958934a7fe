#include "Veldrin/UI/Inspector/ChooserWarning.h"

#include <QHBoxLayout>
#include <QLabel>

#include "Veldrin/UI/Common/LookFollower.h"
#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Inspector/ChooserStyle.h"

namespace veldrin {

ChooserWarning::ChooserWarning(bool showsTriangle, QWidget* parent)
    : QWidget(parent), icon_(new QLabel(this)), text_(new QLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    text_->setFont(ChooserStyle::caption2(text_->font()));
    text_->setTextFormat(Qt::PlainText);
    LookFollower::setTone(text_, TextColors::warning);
    const int size = QFontMetrics(text_->font()).ascent();
    ChooserStyle::showWarningTriangle(icon_, size);
    icon_->setVisible(showsTriangle);
    layout->addWidget(icon_);
    layout->addWidget(text_, 1);
    setVisible(false);
}

void ChooserWarning::setText(const QString& text) {
    text_->setText(text);
    setVisible(!text.isEmpty());
}

QString ChooserWarning::text() const {
    return text_->text();
}

}  // namespace veldrin
