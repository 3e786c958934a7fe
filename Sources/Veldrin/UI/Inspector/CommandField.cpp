#include "Veldrin/UI/Inspector/CommandField.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "Veldrin/UI/Inspector/InspectorStyle.h"

namespace veldrin {

using InspectorStyle::qs;

CommandField::CommandField(const std::string& title, const std::string& prompt, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    title_ = new QLabel(qs(title));
    row->addWidget(title_, 0, Qt::AlignTop);
    field_ = new QPlainTextEdit;
    field_->setObjectName("command");
    field_->setAccessibleName(qs(title));
    field_->setPlaceholderText(qs(prompt));
    field_->setFrameShape(QFrame::NoFrame);
    field_->setFont(InspectorStyle::monospaced(this));
    field_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    field_->setTabChangesFocus(true);
    field_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field_->viewport()->setAutoFillBackground(false);
    field_->setStyleSheet("QPlainTextEdit { background: transparent; }");
    QTextOption option = field_->document()->defaultTextOption();
    option.setAlignment(Qt::AlignRight);
    field_->document()->setDefaultTextOption(option);
    row->addWidget(field_, 1);
    connect(field_, &QPlainTextEdit::textChanged, this, [this] {
        fitHeight();
        if (onEdit) onEdit(command());
    });
    fitHeight();
}

void CommandField::setCommand(const std::string& command) {
    if (this->command() == command) return;
    const QSignalBlocker blocker(field_);
    field_->setPlainText(qs(command));
    fitHeight();
}

std::string CommandField::command() const {
    return field_->toPlainText().toStdString();
}

// One to three lines as the text (wrapped at the field's width) needs; more scrolls.
void CommandField::fitHeight() {
    const QFontMetrics metrics(field_->font());
    int lines = 0;
    for (QTextBlock block = field_->document()->begin(); block.isValid(); block = block.next()) {
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    }
    lines = std::clamp(lines, 1, kMaximumLines);
    const int margins = static_cast<int>(2 * field_->document()->documentMargin()) +
                        field_->contentsMargins().top() + field_->contentsMargins().bottom();
    field_->setFixedHeight(lines * metrics.lineSpacing() + margins);
    field_->setVerticalScrollBarPolicy(lines >= kMaximumLines ? Qt::ScrollBarAsNeeded
                                                              : Qt::ScrollBarAlwaysOff);
}

bool CommandField::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) fitHeight();
    return handled;
}

}  // namespace veldrin
