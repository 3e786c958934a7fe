#include "Veldrin/UI/Sharing/SharingAlert.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace veldrin {

SharingAlert::SharingAlert(const SharedImporter::Alert& alert, QWidget* parent)
    : QDialog(parent), text_(new QLabel(QString::fromStdString(alert.text))) {
    setWindowTitle(QStringLiteral("Veldrin"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 20, 20, 16);
    row->setSpacing(16);

    auto* icon = new QLabel;
    const auto symbol =
        alert.isWarning ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation;
    icon->setPixmap(style()->standardIcon(symbol).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    row->addLayout(column, 1);
    auto* title = new QLabel(QString::fromStdString(alert.title));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);

    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_->setFixedWidth(380);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(text_);
    scroll->viewport()->setBackgroundRole(QPalette::Window);
    const int textHeight = text_->heightForWidth(380);
    scroll->setFixedHeight(std::min(textHeight, kMaxTextHeight));
    scroll->setFixedWidth(
        380 + (textHeight > kMaxTextHeight ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0));
    column->addWidget(scroll);

    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    for (std::size_t i = 0; i < alert.buttons.size(); ++i) {
        auto* button = new QPushButton(QString::fromStdString(alert.buttons[i]));
        button->setDefault(i == 0);
        button->setAutoDefault(i == 0);
        connect(button, &QPushButton::clicked, this, [this, i] { done(static_cast<int>(i)); });
        buttons_.push_back(button);
    }
    // The default button at the trailing end, as the platform's dialogs place it.
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) bar->addWidget(*it);
    column->addLayout(bar);
}

void SharingAlert::reject() {
    if (buttons_.size() > 1)
        done(static_cast<int>(buttons_.size() - 1));
    else
        done(0);
}

}  // namespace veldrin
