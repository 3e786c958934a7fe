#include "Veldrin/UI/Settings/GeneralSettingsPane.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"
#include "Veldrin/UI/Settings/SettingsSwitch.h"

namespace veldrin {

GeneralSettingsPane::GeneralSettingsPane(LoginItem* loginItem, KeyValueStore& defaults,
                                         QWidget* webPages, QWidget* parent)
    : QWidget(parent), model_(loginItem, defaults) {
    setObjectName("general");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(SettingsForm::kPageMargin, SettingsForm::kPageMargin,
                               SettingsForm::kPageMargin, SettingsForm::kPageMargin);
    auto* form = new SettingsForm;
    layout->addWidget(form);
    layout->addStretch(1);

    startup_ = form->addSection(GeneralSettingsModel::kStartupHeader);
    startup_->setObjectName("startup");
    openAtLogin_ = new SettingsSwitch;
    openAtLogin_->setObjectName("openAtLogin");
    openAtLogin_->setAccessibleName(GeneralSettingsModel::kOpenAtLogin);
    // The switch then shows what the system reports, which need not be what was clicked.
    connect(openAtLogin_, &SettingsSwitch::toggled, this, [this](bool on) {
        model_.setOpensAtLogin(on);
        refresh();
    });
    startup_->addRow(GeneralSettingsModel::kOpenAtLogin, openAtLogin_);
    // This system asks nobody to approve a login item, so there is no place to open from here.
    QLabel* approval = SettingsForm::captionLabel(GeneralSettingsModel::kWaitingForApproval);
    approval->setObjectName("waitingForApproval");
    approvalRow_ = startup_->addWideRow(approval);
    errorRow_ = startup_->addWideRow(SettingsForm::warningLine(&error_));
    error_->setObjectName("loginError");

    if (webPages) form->addWidget(webPages);

    SettingsSection* development = form->addSection({}, GeneralSettingsModel::kInDevelopmentFooter);
    inDevelopment_ = new SettingsSwitch;
    inDevelopment_->setObjectName("showInDevelopment");
    inDevelopment_->setAccessibleName(GeneralSettingsModel::kShowInDevelopment);
    connect(inDevelopment_, &SettingsSwitch::toggled, this,
            [this](bool on) { model_.setShowsInDevelopment(on); });
    development->addRow(GeneralSettingsModel::kShowInDevelopment, inDevelopment_);

    watches_ = model_.observe([this] { refresh(); });
    refresh();
}

void GeneralSettingsPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.appeared();
    refresh();
}

void GeneralSettingsPane::refresh() {
    const GeneralSettingsModel::Shown shown = model_.shown();
    startup_->setVisible(shown.hasStartup);
    {
        const QSignalBlocker blocker(openAtLogin_);
        openAtLogin_->setChecked(shown.opensAtLogin);
    }
    startup_->setRowVisible(approvalRow_, shown.needsApproval);
    error_->setText(QString::fromStdString(shown.error.value_or("")));
    startup_->setRowVisible(errorRow_, shown.error.has_value());
    const QSignalBlocker blocker(inDevelopment_);
    inDevelopment_->setChecked(shown.showsInDevelopment);
}

}  // namespace veldrin
