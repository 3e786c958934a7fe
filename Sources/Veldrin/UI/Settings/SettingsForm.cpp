#include "Veldrin/UI/Settings/SettingsForm.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace veldrin {

namespace {

QColor mixed(const QColor& base, const QColor& tint, double amount) {
    return QColor::fromRgbF(
        static_cast<float>(base.redF() * (1 - amount) + tint.redF() * amount),
        static_cast<float>(base.greenF() * (1 - amount) + tint.greenF() * amount),
        static_cast<float>(base.blueF() * (1 - amount) + tint.blueF() * amount));
}

bool isDark(const QWidget* widget) {
    return widget->palette().color(QPalette::Window).lightnessF() < 0.5;
}

}  // namespace

QColor SettingsForm::secondaryColor(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    QColor color =
        (parent ? parent->palette() : QApplication::palette()).color(QPalette::WindowText);
    color.setAlphaF(0.55f);
    return color;
}

SettingsForm::SecondaryText::SecondaryText(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    applyColor();
}

void SettingsForm::SecondaryText::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) {
        applyColor();
    }
}

// Only when it differs, since setting the palette announces another change.
void SettingsForm::SecondaryText::applyColor() {
    const QColor wanted = secondaryColor(this);
    if (palette().color(QPalette::WindowText) == wanted) return;
    QPalette changed = palette();
    changed.setColor(QPalette::WindowText, wanted);
    setPalette(changed);
}

QFont SettingsForm::captionFont(const QWidget* widget) {
    QFont font = widget->font();
    font.setPointSizeF(std::max(7.0, font.pointSizeF() - 1.5));
    return font;
}

QFont SettingsForm::calloutFont(const QWidget* widget) {
    QFont font = widget->font();
    font.setPointSizeF(std::max(7.0, font.pointSizeF() - 0.5));
    return font;
}

SettingsForm::Section::Section(QWidget* parent) : QWidget(parent) {
    rows_ = new QVBoxLayout(this);
    rows_->setContentsMargins(12, 4, 12, 4);
    rows_->setSpacing(0);
}

void SettingsForm::Section::addRow(QWidget* row) {
    if (count_++ > 0) {
        auto* line = new QWidget(this);
        line->setFixedHeight(1);
        line->setObjectName("separator");
        rows_->addWidget(line);
    }
    row->setParent(this);
    rows_->addWidget(row);
}

void SettingsForm::Section::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor window = palette().color(QPalette::Window);
    const QColor text = palette().color(QPalette::WindowText);
    // A panel a little apart from the window: lighter in both looks.
    const QColor fill = isDark(this) ? mixed(window, text, 0.06) : mixed(window, Qt::white, 0.7);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius,
                         kCornerRadius);
    painter.fillPath(panel, fill);
    painter.setPen(QPen(mixed(window, text, 0.12), 1));
    painter.drawPath(panel);
    const QColor separator = mixed(fill, text, 0.1);
    for (const QWidget* line : findChildren<QWidget*>("separator", Qt::FindDirectChildrenOnly)) {
        painter.fillRect(line->geometry(), separator);
    }
}

SettingsForm::SettingsForm(QWidget* parent) : QWidget(parent) {
    sections_ = new QVBoxLayout(this);
    sections_->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    sections_->setSpacing(kSectionSpacing);
    sections_->addStretch(1);
}

SettingsForm::Section* SettingsForm::addSection(const QString& header, const QString& footer) {
    auto* block = new QWidget(this);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (!header.isEmpty()) {
        auto* heading = new QLabel(header, block);
        QFont font = heading->font();
        font.setWeight(QFont::DemiBold);
        heading->setFont(font);
        heading->setContentsMargins(4, 0, 0, 0);
        column->addWidget(heading);
    }
    auto* section = new Section(block);
    column->addWidget(section);
    if (!footer.isEmpty()) {
        auto* note = new SecondaryText(footer, block);
        note->setObjectName("footer");
        note->setWordWrap(true);
        note->setFont(captionFont(this));
        note->setContentsMargins(4, 0, 4, 0);
        column->addWidget(note);
    }
    // Sections stack from the top; the stretch stays last.
    sections_->insertWidget(sections_->count() - 1, block);
    return section;
}

QWidget* SettingsForm::row(const QString& title, const QString& detail, QWidget* trailing) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 8, 0, 8);
    line->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new QLabel(title, row);
    titleLabel->setObjectName("title");
    texts->addWidget(titleLabel);
    if (!detail.isEmpty()) {
        auto* detailLabel = new SecondaryText(detail, row);
        detailLabel->setObjectName("detail");
        detailLabel->setWordWrap(true);
        detailLabel->setFont(captionFont(row));
        texts->addWidget(detailLabel);
    }
    line->addLayout(texts, 1);
    if (trailing) line->addWidget(trailing, 0, Qt::AlignVCenter);
    return row;
}

}  // namespace veldrin
