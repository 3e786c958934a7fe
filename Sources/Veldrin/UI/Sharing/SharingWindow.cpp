#include "Veldrin/UI/Sharing/SharingWindow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Veldrin/UI/Settings/SettingsForm.h"

namespace veldrin {

SharingWindow::SharingWindow(const QString& cancel, const QString& confirm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      form_(new SettingsForm),
      bar_(new QHBoxLayout),
      cancel_(new QPushButton(cancel)),
      confirm_(new QPushButton(confirm)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->viewport()->setBackgroundRole(QPalette::Window);
    // The form at the top of a page with the settings pages' margins.
    auto* page = new QWidget;
    // Never squeezed below its natural height: the area scrolls instead.
    page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(SettingsForm::kPageMargin, SettingsForm::kPageMargin,
                                   SettingsForm::kPageMargin, SettingsForm::kPageMargin);
    pageLayout->addWidget(form_);
    pageLayout->addStretch(1);
    scroll->setWidget(page);
    column->addWidget(scroll, 1);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);

    bar_->setContentsMargins(SettingsForm::kPageMargin, 12, SettingsForm::kPageMargin, 12);
    bar_->addStretch(1);
    bar_->addWidget(cancel_);
    bar_->addWidget(confirm_);
    column->addLayout(bar_);

    // Return confirms; Escape cancels (QDialog's own reject).
    cancel_->setAutoDefault(false);
    confirm_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, [this] { done(0); });
    connect(confirm_, &QPushButton::clicked, this, [this] { done(1); });
}

}  // namespace veldrin
