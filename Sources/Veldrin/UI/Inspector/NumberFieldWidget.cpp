#include "Veldrin/UI/Inspector/NumberFieldWidget.h"

#include <QLocale>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "Veldrin/UI/Models/Inspector/NumberField.h"

namespace veldrin {

NumberFieldWidget::NumberFieldWidget(QWidget* parent) : QLineEdit(parent) {
    setFixedWidth(kWidth);
    setAlignment(Qt::AlignCenter);
    // Any whole number may be typed; the commit keeps it within range.
    setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9]*"), this));
    connect(this, &QLineEdit::editingFinished, this, [this] { commit(); });
    showValue();
}

void NumberFieldWidget::setValue(std::int64_t value) {
    value_ = value;
    if (hasFocus() && isModified()) return;
    showValue();
}

void NumberFieldWidget::showValue() {
    const QSignalBlocker blocker(this);
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString text = locale.toString(static_cast<qlonglong>(value_));
    if (this->text() != text) setText(text);
    setModified(false);
}

void NumberFieldWidget::commit() {
    const auto number = NumberField::committed(text().toStdString());
    setModified(false);
    if (number && *number != value_) {
        value_ = *number;
        if (onCommit) onCommit(*number);
    }
    showValue();
}

}  // namespace veldrin
