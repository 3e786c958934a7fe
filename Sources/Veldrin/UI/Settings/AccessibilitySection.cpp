#include "Veldrin/UI/Settings/AccessibilitySection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"

namespace veldrin {

AccessibilitySection::AccessibilitySection(const KeySender* keys, Scheduler& scheduler,
                                           QWidget* parent)
    : QWidget(parent), model_(keys, scheduler) {
    setObjectName("accessibility");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm;
    layout->addWidget(form);
    SettingsSection* section = form->addSection(AccessibilityModel::kHeader);

    auto* value = new QWidget;
    auto* line = new QHBoxLayout(value);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    icon_ = new QLabel;
    text_ = new QLabel;
    text_->setObjectName("accessibilityState");
    text_->setTextFormat(Qt::PlainText);
    line->addWidget(icon_, 0, Qt::AlignVCenter);
    line->addWidget(text_, 0, Qt::AlignVCenter);
    section->addRow(AccessibilityModel::kRow, value);

    watch_ = model_.isAllowed().changed.connect([this](bool) { refresh(); });
    refresh();
}

void AccessibilitySection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.appeared();
}

void AccessibilitySection::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    model_.disappeared();
}

void AccessibilitySection::refresh() {
    const bool allowed = *model_.isAllowed();
    text_->setText(allowed ? AccessibilityModel::kAllowed : AccessibilityModel::kNeedsXTest);
    const Tone tone = allowed ? Tone(TextColors::success) : Tone(TextColors::warning);
    SettingsForm::setTextColor(*text_, tone);
    icon_->setVisible(allowed);
    if (allowed) {
        const int side = text_->fontMetrics().height();
        LookFollower::setPixmap(icon_, [this, side](const QPalette& palette) {
            return SettingsForm::symbolPixmap("checkmark.circle.fill", TextColors::success(palette),
                                              side, devicePixelRatioF());
        });
    }
}

}  // namespace veldrin
