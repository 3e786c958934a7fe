#include "Veldrin/UI/Inspector/UALearnRowWidget.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Veldrin/UI/Common/LookFollower.h"
#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Inspector/ChooserSpinner.h"
#include "Veldrin/UI/Inspector/ChooserStyle.h"
#include "Veldrin/UI/Models/Common/MenuEntry.h"
#include "VeldrinCore/Targets/UA/UALearnSession.h"
#include "VeldrinCore/Targets/UA/UAMixerCatalog.h"

namespace veldrin {

using ChooserStyle::qs;

UALearnRowWidget::UALearnRowWidget(UALearnSession& session, UALearnWriter& writer,
                                   UAMixerCatalog& catalog, QWidget* parent)
    : QWidget(parent),
      session_(session),
      writer_(writer),
      catalog_(catalog),
      caption_(new QLabel(this)),
      spinner_(new ChooserSpinner(this)),
      done_(new QPushButton(qs(UALearnRow::kDone), this)),
      learn_(new QPushButton(qs(menuLiteral(UALearnRow::kLearn)), this)) {
    setToolTip(qs(UALearnRow::kHelp));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* label = new QVBoxLayout;
    label->setSpacing(2);
    label->addWidget(new QLabel(qs(UALearnRow::kTitle), this));
    caption_->setFont(ChooserStyle::caption(caption_->font()));
    caption_->setWordWrap(true);
    caption_->setTextFormat(Qt::PlainText);
    LookFollower::setTone(caption_, TextColors::secondary);
    label->addWidget(caption_);
    layout->addLayout(label, 1);

    layout->addWidget(spinner_, 0, Qt::AlignVCenter);
    layout->addWidget(done_, 0, Qt::AlignVCenter);
    layout->addWidget(learn_, 0, Qt::AlignVCenter);
    connect(learn_, &QPushButton::clicked, this, [this] {
        if (auto row = model()) row->learn();
    });
    connect(done_, &QPushButton::clicked, this, [this] {
        if (auto row = model()) row->done();
    });

    const auto redraw = [this](const auto&) { refresh(); };
    subscriptions_.push_back(session_.slot().changed.connect(redraw));
    subscriptions_.push_back(session_.isReady().changed.connect(redraw));
    subscriptions_.push_back(session_.lastLearned().changed.connect(redraw));
    subscriptions_.push_back(catalog_.channels().changed.connect(redraw));
    refresh();
}

UALearnRowWidget::~UALearnRowWidget() {
    if (auto row = model()) row->leave();
}

std::optional<UALearnRow> UALearnRowWidget::model() const {
    if (!control_) return std::nullopt;
    return UALearnRow(session_, writer_, catalog_, *control_);
}

void UALearnRowWidget::setControl(std::optional<CapturedMapping> control) {
    const bool same = control && control_ && control->engine() == control_->engine() &&
                      control->layerID() == control_->layerID();
    if (!same) {
        if (auto row = model()) row->leave();
    }
    control_ = std::move(control);
    refresh();
}

void UALearnRowWidget::refresh() {
    const auto row = model();
    const bool learning = row && row->isLearning();
    caption_->setText(row ? qs(row->caption()) : QString());
    spinner_->setVisible(learning);
    done_->setVisible(learning);
    learn_->setVisible(!learning);
    learn_->setEnabled(row && row->canLearn());
}

void UALearnRowWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Only a real hide: a window minimised by the desktop keeps the run.
    if (event->spontaneous()) return;
    if (auto row = model()) row->leave();
}

}  // namespace veldrin
