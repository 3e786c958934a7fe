#include "Veldrin/UI/Settings/OBSSettingsSections.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"
#include "Veldrin/UI/Settings/StatusLine.h"

namespace veldrin {
namespace {

QLabel* calloutLabel(const char* text) {
    QLabel* label = SettingsForm::secondaryLabel(text);
    label->setFont(SettingsForm::calloutFont(label->font()));
    return label;
}

}  // namespace

OBSSettingsSections::OBSSettingsSections(OBSSettingsModel::Services services, QWidget* parent)
    : QWidget(parent), model_(services) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm;
    layout->addWidget(form);
    connection_ = form->addSection(OBSSettingsModel::kConnectionHeader);
    buildConnectionSection(*connection_);
    SettingsSection* server =
        form->addSection(OBSSettingsModel::kServerHeader, OBSSettingsModel::kServerFooter);
    buildServerSection(*server);

    observers_ = model_.observe([this] { refresh(); });
    refresh();
}

void OBSSettingsSections::buildConnectionSection(SettingsSection& section) {
    status_ = new StatusLine;
    status_->setObjectName("status");
    section.addRow("Status", status_);

    QLabel* serverOff = calloutLabel(OBSSettingsModel::kServerOffHelp);
    serverOff->setObjectName("serverOffHelp");
    serverOffRow_ = section.addWideRow(serverOff);

    auto* launch = new QWidget;
    auto* launchLayout = new QHBoxLayout(launch);
    launchLayout->setContentsMargins(0, 0, 0, 0);
    launchLayout->addWidget(calloutLabel(OBSSettingsModel::kLaunchText), 1);
    auto* open = new QPushButton(OBSSettingsModel::kOpenOBS);
    open->setObjectName("openOBS");
    connect(open, &QPushButton::clicked, this, [this] { model_.openOBS(); });
    launchLayout->addWidget(open);
    launchRow_ = section.addWideRow(launch);
}

void OBSSettingsSections::buildServerSection(SettingsSection& section) {
    host_ = addField(section, "Computer", "host", &OBSSettingsModel::setHost);
    host_->setPlaceholderText(OBSSettingsModel::kHostPlaceholder);
    port_ = addField(section, "Port", "port", &OBSSettingsModel::setPort);
    password_ = addField(section, "Password", "password", &OBSSettingsModel::setPassword);
    password_->setEchoMode(QLineEdit::Password);
}

QLineEdit* OBSSettingsSections::addField(SettingsSection& section, const char* label,
                                         const char* name,
                                         void (OBSSettingsModel::*store)(const std::string&)) {
    // Written as typed; a value that isn't taken shows the stored one again.
    return section.addTextFieldRow(label, name, [this, store](const std::string& text) {
        (model_.*store)(text);
        refresh();
    });
}

void OBSSettingsSections::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.appeared();
    refresh();
}

void OBSSettingsSections::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    model_.disappeared();
}

void OBSSettingsSections::refresh() {
    const OBSSettingsModel::Shown shown = model_.shown();
    status_->setStatus(shown.status);
    connection_->setRowVisible(serverOffRow_, shown.showsServerOffHelp);
    connection_->setRowVisible(launchRow_, shown.showsLaunchRow);
    SettingsForm::showText(*host_, shown.host);
    SettingsForm::showText(*port_, shown.port);
    SettingsForm::showText(*password_, shown.password);
    port_->setPlaceholderText(QString::fromStdString(shown.portPlaceholder));
    password_->setPlaceholderText(QString::fromStdString(shown.passwordPlaceholder));
}

}  // namespace veldrin
