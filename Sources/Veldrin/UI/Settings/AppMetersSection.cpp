#include "Veldrin/UI/Settings/AppMetersSection.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"
#include "Veldrin/UI/Settings/SettingsSwitch.h"

namespace veldrin {

AppMetersSection::AppMetersSection(KeyValueStore& defaults, AppAudioMeter* meter,
                                   Scheduler& scheduler,
                                   AppMetersModel::PermissionSource permission, QWidget* parent)
    : QWidget(parent), model_(defaults, meter, scheduler, std::move(permission)) {
    setObjectName("appMeters");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm;
    layout->addWidget(form);
    section_ = form->addSection(AppMetersModel::kHeader, AppMetersModel::kFooter);

    switch_ = new SettingsSwitch;
    switch_->setObjectName("metersSwitch");
    switch_->setAccessibleName(AppMetersModel::kSwitch);
    connect(switch_, &SettingsSwitch::toggled, this, [this](bool on) { model_.setOn(on); });
    section_->addRow(AppMetersModel::kSwitch, switch_);

    // The system's refusal; it offers no place to change it from here.
    auto* warning = new QWidget;
    warning->setObjectName("metersWarning");
    auto* lines = new QVBoxLayout(warning);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    QLabel* title = nullptr;
    lines->addWidget(SettingsForm::warningLine(&title));
    title->setText(AppMetersModel::kDeniedTitle);
    title->setFont(font());
    lines->addWidget(SettingsForm::captionLabel(AppMetersModel::kDeniedText));
    warningRow_ = section_->addWideRow(warning);

    onWatch_ = model_.isOn().changed.connect([this](bool) { refresh(); });
    warningWatch_ = model_.showsWarning().changed.connect([this](bool) { refresh(); });
    refresh();
}

void AppMetersSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.appeared();
}

void AppMetersSection::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    model_.disappeared();
}

void AppMetersSection::refresh() {
    const QSignalBlocker blocker(switch_);
    switch_->setChecked(*model_.isOn());
    section_->setRowVisible(warningRow_, *model_.isOn() && *model_.showsWarning());
}

}  // namespace veldrin
