#include "Veldrin/UI/Settings/AppLinkSection.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"

namespace veldrin {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

AppLinkSection::AppLinkSection(AppLink& link, QWidget* parent) : QWidget(parent), model_(link) {
    setObjectName("appLink");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm;
    layout->addWidget(form);
    section_ = form->addSection(AppLinkModel::kHeader, AppLinkModel::kFooter);
    QLabel* empty = SettingsForm::secondaryLabel(AppLinkModel::kNoApps);
    empty->setObjectName("noApps");
    emptyRow_ = section_->addWideRow(empty);

    watch_ = model_.observe([this] { refresh(); });
    refresh();
}

// The rows are made again only when what they show changed: the apps' controls also change
// with every value an app reports.
void AppLinkSection::refresh() {
    std::vector<AppLinkModel::Row> rows = model_.rows();
    if (isDrawn_ && rows == shown_) return;
    isDrawn_ = true;
    for (QWidget* row : appRows_) section_->removeRow(row);
    appRows_.clear();
    for (const AppLinkModel::Row& row : rows) appRows_.push_back(appRow(row));
    section_->setRowVisible(emptyRow_, rows.empty());
    shown_ = std::move(rows);
}

QWidget* AppLinkSection::appRow(const AppLinkModel::Row& row) {
    auto* content = new QWidget;
    content->setObjectName("app");
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(qs(row.name));
    name->setObjectName("appName");
    name->setTextFormat(Qt::PlainText);
    texts->addWidget(name);
    QLabel* detail = SettingsForm::captionLabel(qs(row.detail));
    detail->setObjectName("appDetail");
    texts->addWidget(detail);
    line->addLayout(texts, 1);
    QLabel* state = SettingsForm::secondaryLabel(qs(row.state));
    state->setObjectName("appState");
    state->setWordWrap(false);
    line->addWidget(state, 0, Qt::AlignVCenter);
    auto* forget = new QPushButton(AppLinkModel::kForget);
    forget->setObjectName("forget");
    forget->setToolTip(AppLinkModel::kForgetHelp);
    forget->setEnabled(row.canForget);
    connect(forget, &QPushButton::clicked, this, [this, id = row.id] { model_.forget(id); });
    line->addWidget(forget, 0, Qt::AlignVCenter);
    return section_->addWideRow(content);
}

}  // namespace veldrin
