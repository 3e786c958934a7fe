#include "Veldrin/UI/Settings/LiveSettingsSections.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "Platform/FileManagerReveal.h"
#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"
#include "Veldrin/UI/Settings/StatusLine.h"
#include "VeldrinCore/Devices/DeviceManager.h"

namespace veldrin {
namespace {

// The folder selected in the file manager; without one on the session bus, the folder opened.
void revealFolder(const std::string& path) {
    const QString folder = QString::fromStdString(path);
    FileManagerReveal().reveal(
        path, [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
}

LiveSettingsModel::Services withReveal(LiveSettingsModel::Services services) {
    if (!services.revealFolder) services.revealFolder = revealFolder;
    return services;
}

// A text at the leading edge and a button at the trailing edge, as one row's content.
QWidget* textAndButton(QLabel* text, QPushButton* button) {
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text, 1);
    layout->addWidget(button);
    return content;
}

}  // namespace

LiveSettingsSections::LiveSettingsSections(LiveSettingsModel::Services services, QWidget* parent)
    : QWidget(parent), model_(withReveal(std::move(services))) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm;
    layout->addWidget(form);
    live_ = form->addSection(LiveSettingsModel::kHeader, LiveSettingsModel::kFooter);
    buildLiveSection(*live_);
    device_ = form->addSection(LiveSettingsModel::kDeviceHeader, LiveSettingsModel::kDeviceFooter);
    buildDeviceSection(*device_);

    observers_ = model_.observe([this] { refresh(); });
    DeviceManager& devices = model_.devices();
    observers_.push_back(devices.engines().changed.connect(
        [this](const std::vector<ControlEngine*>&) { refresh(); }));
    observers_.push_back(devices.changed.connect([this] { refresh(); }));
    refresh();
}

void LiveSettingsSections::buildLiveSection(SettingsSection& section) {
    status_ = new StatusLine;
    status_->setObjectName("status");
    section.addRow("Status", status_);

    script_ = SettingsForm::secondaryLabel();
    script_->setObjectName("script");
    script_->setWordWrap(false);
    scriptButton_ = new QPushButton;
    scriptButton_->setObjectName("scriptButton");
    connect(scriptButton_, &QPushButton::clicked, this, [this] {
        model_.pressScriptButton();
        refresh();
    });
    auto* scriptValue = new QWidget;
    auto* scriptLayout = new QHBoxLayout(scriptValue);
    scriptLayout->setContentsMargins(0, 0, 0, 0);
    scriptLayout->setSpacing(10);
    scriptLayout->addWidget(script_);
    scriptLayout->addWidget(scriptButton_);
    section.addRow("Script", scriptValue);

    error_ = SettingsForm::errorLabel();
    error_->setObjectName("error");
    errorRow_ = section.addWideRow(error_);

    selected_ = SettingsForm::secondaryLabel();
    selected_->setObjectName("selected");
    selected_->setWordWrap(false);
    selected_->setTextFormat(Qt::PlainText);
    selectedRow_ = section.addRow("Selected", selected_);

    parameters_ = SettingsForm::secondaryLabel();
    parameters_->setObjectName("parameters");
    parameters_->setTextFormat(Qt::PlainText);
    parameters_->setFont(SettingsForm::monospacedCaptionFont(parameters_->font()));
    parametersRow_ = section.addWideRow(parameters_);
}

void LiveSettingsSections::buildDeviceSection(SettingsSection& section) {
    controllers_ = new QComboBox;
    controllers_->setObjectName("controller");
    connect(controllers_, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= static_cast<int>(controllerNames_.size())) return;
        model_.chooseController(controllerNames_[static_cast<std::size_t>(index)]);
        refresh();
    });
    controllerRow_ = section.addRow("Controller", controllers_);

    banks_ = new QComboBox;
    banks_->setObjectName("bank");
    connect(banks_, &QComboBox::activated, this, [this](int index) {
        model_.chooseBank(index);
        refresh();
    });
    bankRow_ = section.addRow("Bank", banks_);

    knobs_ = SettingsForm::secondaryLabel();
    knobs_->setObjectName("knobs");
    map_ = new QPushButton(LiveSettingsModel::kMapButton);
    map_->setObjectName("map");
    connect(map_, &QPushButton::clicked, this, [this] {
        model_.mapDeviceParameters();
        refresh();
    });
    mapRow_ = section.addWideRow(textAndButton(knobs_, map_));

    QWidget* confirmation = SettingsForm::confirmation(&done_);
    done_->setObjectName("done");
    doneRow_ = section.addWideRow(confirmation);
}

void LiveSettingsSections::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.appeared();
    refresh();
}

void LiveSettingsSections::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    model_.disappeared();
}

void LiveSettingsSections::refresh() {
    const LiveSettingsModel::Shown shown = model_.shown();
    status_->setStatus(shown.status);
    script_->setText(QString::fromStdString(shown.scriptText));
    scriptButton_->setText(QString::fromStdString(shown.scriptButton));
    error_->setText(QString::fromStdString(shown.error.value_or("")));
    live_->setRowVisible(errorRow_, shown.error.has_value());
    selected_->setText(QString::fromStdString(shown.selected.value_or("")));
    live_->setRowVisible(selectedRow_, shown.selected.has_value());
    parameters_->setText(QString::fromStdString(shown.parameters.value_or("")));
    live_->setRowVisible(parametersRow_, shown.parameters.has_value());

    controllerNames_ = shown.controllerNames;
    SettingsForm::fillPopup(*controllers_, shown.controllerTitles, shown.controller);
    SettingsForm::fillPopup(*banks_, shown.bankTitles, shown.bank);
    knobs_->setText(QString::fromStdString(shown.knobsText));
    map_->setEnabled(shown.canMap);
    done_->setText(QString::fromStdString(shown.done.value_or("")));
    device_->setRowVisible(controllerRow_, shown.hasController);
    device_->setRowVisible(bankRow_, shown.hasController && !shown.bankTitles.empty());
    device_->setRowVisible(mapRow_, shown.hasController);
    device_->setRowVisible(doneRow_, shown.hasController && shown.done.has_value());
}

}  // namespace veldrin
