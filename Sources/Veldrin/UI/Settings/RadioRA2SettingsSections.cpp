#include "Veldrin/UI/Settings/RadioRA2SettingsSections.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"
#include "Veldrin/UI/Settings/StatusLine.h"

namespace veldrin {
namespace {}  // namespace

RadioRA2SettingsSections::RadioRA2SettingsSections(RadioRA2SettingsModel::Services services,
                                                   QWidget* parent)
    : QWidget(parent), model_(services) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm;
    layout->addWidget(form);

    connection_ = form->addSection(RadioRA2SettingsModel::kConnectionHeader);
    status_ = new StatusLine;
    status_->setObjectName("status");
    connection_->addRow("Status", status_);
    devices_ = SettingsForm::secondaryLabel();
    devices_->setObjectName("devices");
    devices_->setWordWrap(false);
    devicesRow_ = connection_->addRow("Devices", devices_);
    catalogError_ = SettingsForm::errorLabel();
    catalogError_->setObjectName("catalogError");
    catalogErrorRow_ = connection_->addWideRow(catalogError_);
    auto* reconnectContent = new QWidget;
    auto* reconnectLayout = new QHBoxLayout(reconnectContent);
    reconnectLayout->setContentsMargins(0, 0, 0, 0);
    reconnectLayout->addStretch(1);
    reconnect_ = new QPushButton(RadioRA2SettingsModel::kReconnect);
    reconnect_->setObjectName("reconnect");
    connect(reconnect_, &QPushButton::clicked, this, [this] { model_.reconnect(); });
    reconnectLayout->addWidget(reconnect_);
    connection_->addWideRow(reconnectContent);

    SettingsSection* repeater = form->addSection(RadioRA2SettingsModel::kRepeaterHeader,
                                                 RadioRA2SettingsModel::kRepeaterFooter);
    host_ = addField(*repeater, "Main Repeater", "host", &RadioRA2SettingsModel::setHost);
    host_->setPlaceholderText(RadioRA2SettingsModel::kHostPlaceholder);
    user_ = addField(*repeater, "Login", "user", &RadioRA2SettingsModel::setUser);
    password_ = addField(*repeater, "Password", "password", &RadioRA2SettingsModel::setPassword);
    password_->setEchoMode(QLineEdit::Password);

    observers_ = model_.observe([this] { refresh(); });
    refresh();
}

QLineEdit* RadioRA2SettingsSections::addField(
    SettingsSection& section, const char* label, const char* name,
    void (RadioRA2SettingsModel::*store)(const std::string&)) {
    // Written as typed; a value that isn't taken shows the stored one again.
    return section.addTextFieldRow(label, name, [this, store](const std::string& text) {
        (model_.*store)(text);
        refresh();
    });
}

void RadioRA2SettingsSections::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.appeared();
    refresh();
}

void RadioRA2SettingsSections::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    model_.disappeared();
}

void RadioRA2SettingsSections::refresh() {
    const RadioRA2SettingsModel::Shown shown = model_.shown();
    status_->setStatus(shown.status);
    devices_->setText(QString::fromStdString(shown.devices.value_or("")));
    connection_->setRowVisible(devicesRow_, shown.devices.has_value());
    catalogError_->setText(QString::fromStdString(shown.catalogError.value_or("")));
    connection_->setRowVisible(catalogErrorRow_, shown.catalogError.has_value());
    reconnect_->setEnabled(shown.canReconnect);
    SettingsForm::showText(*host_, shown.host);
    SettingsForm::showText(*user_, shown.user);
    SettingsForm::showText(*password_, shown.password);
    user_->setPlaceholderText(QString::fromStdString(shown.userPlaceholder));
    password_->setPlaceholderText(QString::fromStdString(shown.passwordPlaceholder));
}

}  // namespace veldrin
