#include "Veldrin/UI/Settings/LPD8HardwareSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"

namespace veldrin {

LPD8HardwareSection::LPD8HardwareSection(std::shared_ptr<LPD8Hardware> hardware, QWidget* parent)
    : QWidget(parent), model_(std::move(hardware)) {
    setObjectName("lpd8");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm;
    layout->addWidget(form);
    SettingsSection* section =
        form->addSection(LPD8ProgramsModel::kHeader, LPD8ProgramsModel::kFooter);

    const auto shown = model_.shown();
    for (std::size_t i = 0; i < shown.programs.size(); ++i) {
        QLabel* value = SettingsForm::secondaryLabel();
        value->setWordWrap(false);
        value->setObjectName(QStringLiteral("program%1").arg(i + 1));
        section->addRow(QString::fromStdString(shown.programs[i].title), value);
        programs_.push_back(value);
    }

    auto* actions = new QWidget;
    auto* line = new QHBoxLayout(actions);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    status_ = SettingsForm::secondaryLabel();
    status_->setObjectName("status");
    status_->setFont(SettingsForm::calloutFont(status_->font()));
    line->addWidget(status_, 1);
    busy_ = new QProgressBar;
    busy_->setObjectName("busy");
    busy_->setRange(0, 0);  // an indicator that spins without a measure
    busy_->setTextVisible(false);
    busy_->setFixedSize(48, 10);
    line->addWidget(busy_, 0, Qt::AlignVCenter);
    readAgain_ = new QPushButton(LPD8ProgramsModel::kReadAgain);
    readAgain_->setObjectName("readAgain");
    connect(readAgain_, &QPushButton::clicked, this, [this] { model_.readAgain(); });
    line->addWidget(readAgain_);
    makeMomentary_ = new QPushButton(LPD8ProgramsModel::kMakeMomentary);
    makeMomentary_->setObjectName("makeMomentary");
    connect(makeMomentary_, &QPushButton::clicked, this, [this] { model_.makeAllPadsMomentary(); });
    line->addWidget(makeMomentary_);
    section->addWideRow(actions);

    observers_ = model_.observe([this] { refresh(); });
    refresh();
}

void LPD8HardwareSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.appeared();
}

void LPD8HardwareSection::refresh() {
    const auto shown = model_.shown();
    for (std::size_t i = 0; i < programs_.size() && i < shown.programs.size(); ++i) {
        const auto& row = shown.programs[i];
        programs_[i]->setText(QString::fromStdString(row.value));
        if (row.tone == LPD8ProgramsModel::Tone::warning) {
            SettingsForm::setTextColor(*programs_[i], TextColors::warning);
        } else {
            SettingsForm::setTextColor(*programs_[i], SettingsForm::secondaryColor);
        }
    }
    status_->setText(QString::fromStdString(shown.status.value_or("")));
    busy_->setVisible(shown.isBusy);
    readAgain_->setEnabled(shown.canReadAgain);
    makeMomentary_->setEnabled(shown.canMakeMomentary);
}

}  // namespace veldrin
