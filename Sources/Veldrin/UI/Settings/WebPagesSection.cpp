#include "Veldrin/UI/Settings/WebPagesSection.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>

#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSwitch.h"

namespace veldrin {

namespace {

QPushButton* webPagesButton(const char* title, const char* name) {
    auto* button = new QPushButton(QString::fromUtf8(title));
    button->setObjectName(name);
    button->setFont(SettingsForm::calloutFont(button->font()));
    return button;
}

}  // namespace

WebPagesSection::WebPagesSection(WebServer& web, QWidget* parent)
    : SettingsSection(WebPagesModel::kHeader, WebPagesModel::kFooter, parent), model_(web) {
    setObjectName("webPages");
    serve_ = new SettingsSwitch;
    serve_->setObjectName("serveWebPages");
    serve_->setAccessibleName(WebPagesModel::kServe);
    connect(serve_, &SettingsSwitch::toggled, this, [this](bool on) { model_.setEnabled(on); });
    addRow(WebPagesModel::kServe, serve_);

    network_ = new SettingsSwitch;
    network_->setObjectName("allowNetwork");
    network_->setAccessibleName(WebPagesModel::kAllowNetwork);
    connect(network_, &SettingsSwitch::toggled, this,
            [this](bool on) { model_.setAllowsNetwork(on); });
    networkRow_ = addRow(WebPagesModel::kAllowNetwork, network_);

    links_.push_back(addLink(WebPagesModel::kOverlay, "overlayLink"));
    links_.push_back(addLink(WebPagesModel::kCompanion, "companionLink"));
    links_.push_back(addLink(WebPagesModel::kOtherDevice, "otherDeviceLink"));

    code_ = SettingsForm::secondaryLabel();
    code_->setObjectName("code");
    code_->setFont(SettingsForm::monospacedCaptionFont(code_->font()));
    code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    codeRow_ = addRow(WebPagesModel::kCode, code_);

    errorRow_ = addWideRow(SettingsForm::warningLine(&error_));
    error_->setObjectName("webError");

    watches_ = model_.observe([this] { refresh(); });
    refresh();
}

// The address in small monospaced selectable text, then "Copy" and "Open".
WebPagesSection::LinkRow WebPagesSection::addLink(const char* title, const char* name) {
    auto* content = new QWidget;
    content->setObjectName(name);
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    QLabel* address = SettingsForm::secondaryLabel();
    address->setObjectName("address");
    address->setFont(SettingsForm::monospacedCaptionFont(address->font()));
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address->setWordWrap(false);
    QPushButton* copy = webPagesButton(WebPagesModel::kCopy, "copy");
    QPushButton* open = webPagesButton(WebPagesModel::kOpen, "open");
    connect(copy, &QPushButton::clicked, this, [address] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(address->text());
    });
    connect(open, &QPushButton::clicked, this, [address] {
        const QUrl url(address->text(), QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty()) QDesktopServices::openUrl(url);
    });
    line->addWidget(address, 0, Qt::AlignVCenter);
    line->addWidget(copy, 0, Qt::AlignVCenter);
    line->addWidget(open, 0, Qt::AlignVCenter);
    return {addRow(QString::fromUtf8(title), content), address};
}

void WebPagesSection::showEvent(QShowEvent* event) {
    SettingsSection::showEvent(event);
    // The address for other devices follows the host name as it is now.
    refresh();
}

void WebPagesSection::refresh() {
    const WebPagesModel::Shown shown = model_.shown();
    {
        const QSignalBlocker blocker(serve_);
        serve_->setChecked(shown.isEnabled);
    }
    {
        const QSignalBlocker blocker(network_);
        network_->setChecked(shown.allowsNetwork);
    }
    setRowVisible(networkRow_, shown.isEnabled);
    for (std::size_t i = 0; i < links_.size(); ++i) {
        const bool present = i < shown.links.size();
        setRowVisible(links_[i].row, present);
        if (present) links_[i].address->setText(QString::fromStdString(shown.links[i].address));
    }
    setRowVisible(codeRow_, shown.code.has_value());
    code_->setText(QString::fromStdString(shown.code.value_or("")));
    error_->setText(QString::fromStdString(shown.error.value_or("")));
    setRowVisible(errorRow_, shown.error.has_value());
}

}  // namespace veldrin
