#include "Veldrin/UI/Settings/SmartControlsSection.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"
#include "VeldrinCore/Devices/DeviceManager.h"

namespace veldrin {

SmartControlsSection::SmartControlsSection(DeviceManager& devices, VirtualMIDIPort& virtualPort,
                                           QWidget* parent)
    : QWidget(parent), model_(devices, virtualPort) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm;
    layout->addWidget(form);
    section_ = form->addSection(SmartControlsModel::kHeader,
                                QString::fromStdString(SmartControlsModel::footer()));

    controllers_ = new QComboBox;
    controllers_->setObjectName("controller");
    connect(controllers_, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= static_cast<int>(controllerNames_.size())) return;
        model_.chooseController(controllerNames_[static_cast<std::size_t>(index)]);
        refresh();
    });
    controllerRow_ = section_->addRow("Controller", controllers_);

    banks_ = new QComboBox;
    banks_->setObjectName("bank");
    connect(banks_, &QComboBox::activated, this, [this](int index) {
        model_.chooseBank(index);
        refresh();
    });
    bankRow_ = section_->addRow("Bank", banks_);

    starts_ = new QComboBox;
    starts_->setObjectName("startingAt");
    connect(starts_, &QComboBox::activated, this, [this](int index) {
        model_.chooseFirst(index);
        refresh();
    });
    startRow_ = section_->addRow("Starting at", starts_);

    auto* setUpContent = new QWidget;
    auto* setUpLayout = new QHBoxLayout(setUpContent);
    setUpLayout->setContentsMargins(0, 0, 0, 0);
    summary_ = SettingsForm::secondaryLabel();
    summary_->setObjectName("summary");
    setUpLayout->addWidget(summary_, 1);
    setUp_ = new QPushButton;
    setUp_->setObjectName("setUp");
    connect(setUp_, &QPushButton::clicked, this, [this] {
        model_.setUp();
        refresh();
    });
    setUpLayout->addWidget(setUp_);
    setUpRow_ = section_->addWideRow(setUpContent);

    QWidget* confirmation = SettingsForm::confirmation(&done_);
    done_->setObjectName("done");
    doneRow_ = section_->addWideRow(confirmation);

    SettingsSection* teaching = form->addSection({}, SmartControlsModel::kTeachingFooter);
    auto* column = new QWidget;
    auto* steps = new QVBoxLayout(column);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(6);
    steps->addWidget(SettingsForm::headlineLabel(SmartControlsModel::kTeachingTitle));
    steps->addWidget(SettingsForm::paragraphLabel(SmartControlsModel::kTeachingSteps));
    teaching->addWideRow(column);

    observers_.push_back(devices.engines().changed.connect(
        [this](const std::vector<ControlEngine*>&) { refresh(); }));
    observers_.push_back(devices.changed.connect([this] { refresh(); }));
    refresh();
}

void SmartControlsSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

void SmartControlsSection::refresh() {
    const SmartControlsModel::Shown shown = model_.shown();
    controllerNames_ = shown.controllerNames;
    SettingsForm::fillPopup(*controllers_, shown.controllerTitles, shown.controller);
    SettingsForm::fillPopup(*banks_, shown.bankTitles, shown.bank);
    SettingsForm::fillPopup(*starts_, shown.startTitles, shown.first);
    summary_->setText(QString::fromStdString(shown.summary));
    setUp_->setText(QString::fromStdString(shown.setUpTitle));
    setUp_->setEnabled(shown.canSetUp);
    done_->setText(QString::fromStdString(shown.done.value_or("")));

    section_->setRowVisible(controllerRow_, shown.hasController);
    section_->setRowVisible(bankRow_, shown.hasController && !shown.bankTitles.empty());
    section_->setRowVisible(startRow_, shown.hasController);
    section_->setRowVisible(setUpRow_, shown.hasController);
    section_->setRowVisible(doneRow_, shown.hasController && shown.done.has_value());
}

}  // namespace veldrin
