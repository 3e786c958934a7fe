#include "Veldrin/UI/Settings/BrightnessSlider.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <utility>

namespace veldrin {

BrightnessSlider::BrightnessSlider(QString title, QWidget* parent)
    : QWidget(parent), title_(std::move(title)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName("brightnessSlider");
    slider_->setRange(0, kMaximum * kSteps);
    slider_->setSingleStep(kSteps);
    slider_->setPageStep(16 * kSteps);
    slider_->setFixedWidth(kSliderWidth);
    layout->addWidget(slider_, 0, Qt::AlignVCenter);
    field_ = new QLineEdit(this);
    field_->setObjectName("brightnessField");
    field_->setFixedWidth(kFieldWidth);
    field_->setAlignment(Qt::AlignRight);
    // Digits with an optional sign, so that a number out of range can be typed and clamped
    // (a spin box would refuse it).
    field_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[-+]?\\d{0,6}")), field_));
    layout->addWidget(field_, 0, Qt::AlignVCenter);
    connect(slider_, &QSlider::valueChanged, this, [this](int steps) { slid(steps); });
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { typed(text); });
    connect(field_, &QLineEdit::editingFinished, this, [this] {
        const QSignalBlocker blocker(field_);
        field_->setText(QLocale().toString(value_));
    });
    show(value_);
}

int BrightnessSlider::rounded(double position) {
    return static_cast<int>(std::lround(position));
}

std::int64_t BrightnessSlider::clamped(std::int64_t value) {
    return std::clamp<std::int64_t>(value, 0, kMaximum);
}

void BrightnessSlider::setValue(std::int64_t value) {
    value_ = static_cast<int>(clamped(value));
    show(value_);
}

void BrightnessSlider::slid(int steps) {
    store(rounded(static_cast<double>(steps) / kSteps));
    const QSignalBlocker blocker(field_);
    field_->setText(QLocale().toString(value_));
}

void BrightnessSlider::typed(const QString& text) {
    bool isNumber = false;
    const qlonglong number = QLocale().toLongLong(text, &isNumber);
    if (!isNumber) return;  // an empty field or a sign alone changes nothing yet
    const auto value = clamped(number);
    if (value != number) {
        // Replaced at once by the nearer bound.
        const QSignalBlocker blocker(field_);
        field_->setText(QLocale().toString(static_cast<int>(value)));
    }
    store(static_cast<int>(value));
    const QSignalBlocker blocker(slider_);
    slider_->setValue(value_ * kSteps);
}

void BrightnessSlider::store(int value) {
    if (value == value_) return;
    value_ = value;
    if (onChange) onChange(value_);
}

void BrightnessSlider::show(int value) {
    const QSignalBlocker sliderBlocker(slider_);
    // The slider's position is left where the hand put it while it still shows this value.
    if (rounded(static_cast<double>(slider_->value()) / kSteps) != value) {
        slider_->setValue(value * kSteps);
    }
    // A field that already reads this number keeps what was typed (and its cursor).
    bool isNumber = false;
    const qlonglong shown = QLocale().toLongLong(field_->text(), &isNumber);
    if (isNumber && shown == value) return;
    const QSignalBlocker fieldBlocker(field_);
    field_->setText(QLocale().toString(value));
}

}  // namespace veldrin
