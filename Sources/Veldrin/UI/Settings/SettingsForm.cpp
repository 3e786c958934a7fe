#include "Veldrin/UI/Settings/SettingsForm.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Settings/SettingsIcons.h"
#include "Veldrin/UI/Settings/SettingsSection.h"
#include "Veldrin/UI/Settings/SettingsSymbols.h"

namespace veldrin {
namespace {

QFont scaled(const QFont& base, double factor) {
    QFont font = base;
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * factor);
    } else {
        font.setPixelSize(qRound(font.pixelSize() * factor));
    }
    return font;
}

}  // namespace

SettingsForm::SettingsForm(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(kSectionSpacing);
}

SettingsSection* SettingsForm::addSection(const QString& header, const QString& footer) {
    auto* section = new SettingsSection(header, footer);
    layout_->addWidget(section);
    return section;
}

void SettingsForm::addWidget(QWidget* widget) {
    layout_->addWidget(widget);
}

QColor SettingsForm::secondaryColor(const QPalette& palette) {
    return TextColors::secondary(palette);
}

QColor SettingsForm::green() {
    return QColor(40, 175, 75);
}

QColor SettingsForm::red() {
    return QColor(220, 50, 40);
}

QFont SettingsForm::captionFont(const QFont& base) {
    return scaled(base, 0.85);
}

QFont SettingsForm::calloutFont(const QFont& base) {
    return scaled(base, 0.93);
}

QFont SettingsForm::headlineFont(const QFont& base) {
    QFont font = base;
    font.setBold(true);
    return font;
}

QFont SettingsForm::monospacedCaptionFont(const QFont& base) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFont caption = captionFont(base);
    if (caption.pointSizeF() > 0) {
        font.setPointSizeF(caption.pointSizeF());
    } else {
        font.setPixelSize(caption.pixelSize());
    }
    return font;
}

void SettingsForm::setTextColor(QLabel& label, Tone tone) {
    LookFollower::setTone(&label, std::move(tone));
}

void SettingsForm::setTextColor(QLabel& label, const QColor& color) {
    setTextColor(label, LookFollower::fixed(color));
}

QLabel* SettingsForm::secondaryLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    setTextColor(*label, secondaryColor);
    return label;
}

QLabel* SettingsForm::captionLabel(const QString& text) {
    QLabel* label = secondaryLabel(text);
    label->setFont(captionFont(label->font()));
    return label;
}

QLabel* SettingsForm::paragraphLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* SettingsForm::headlineLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(headlineFont(label->font()));
    return label;
}

QLabel* SettingsForm::errorLabel(const QString& text) {
    auto* label = paragraphLabel(text);
    setTextColor(*label, TextColors::error);
    return label;
}

QWidget* SettingsForm::confirmation(QLabel** text) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* icon = new QLabel;
    const int side = icon->fontMetrics().height();
    LookFollower::setPixmap(icon, [side](const QPalette& palette) {
        return SettingsIcons::icon("checkmark.circle.fill", TextColors::success(palette))
            .pixmap(side, side);
    });
    layout->addWidget(icon, 0, Qt::AlignTop);
    *text = paragraphLabel();
    setTextColor(**text, TextColors::success);
    layout->addWidget(*text, 1);
    return row;
}

QWidget* SettingsForm::warningLine(QLabel** text) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    *text = paragraphLabel();
    (*text)->setFont(captionFont((*text)->font()));
    setTextColor(**text, TextColors::warning);
    auto* icon = new QLabel;
    const int side = QFontMetrics((*text)->font()).height();
    LookFollower::setPixmap(icon, [icon, side](const QPalette& palette) {
        return symbolPixmap("exclamationmark.triangle.fill", TextColors::warning(palette), side,
                            icon->devicePixelRatioF());
    });
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(*text, 1);
    return row;
}

QPixmap SettingsForm::symbolPixmap(std::string_view symbol, const QColor& color, int side,
                                   qreal ratio) {
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    SettingsSymbols::paint(painter, symbol, QRectF(0, 0, side, side), color);
    return pixmap;
}

void SettingsForm::fillPopup(QComboBox& popup, const std::vector<std::string>& titles,
                             int selected) {
    const QSignalBlocker blocker(&popup);
    QStringList wanted;
    for (const auto& title : titles) wanted << QString::fromStdString(title);
    QStringList present;
    for (int i = 0; i < popup.count(); ++i) present << popup.itemText(i);
    if (present != wanted) {
        popup.clear();
        popup.addItems(wanted);
    }
    popup.setCurrentIndex(selected);
}

void SettingsForm::showText(QLineEdit& field, const std::string& text) {
    const QString wanted = QString::fromStdString(text);
    if (field.text() == wanted) return;
    const QSignalBlocker blocker(&field);
    field.setText(wanted);
}

}  // namespace veldrin
