#include "Veldrin/UI/Settings/SaveStatus.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "Platform/FileManagerReveal.h"
#include "Veldrin/UI/Settings/SettingsForm.h"

namespace veldrin {

namespace {

// The file selected in the file manager; without one on the session bus, its folder opened.
void revealSavedFile(const std::string& path) {
    const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
    FileManagerReveal().reveal(
        path, [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
}

SaveStatusModel::Services withDesktop(SaveStatusModel::Services services) {
    if (!services.revealFile) services.revealFile = revealSavedFile;
    return services;
}

}  // namespace

SaveStatus::SaveStatus(SaveStatusModel::Services services, QWidget* parent)
    : QWidget(parent), model_(withDesktop(std::move(services))) {
    setObjectName("saveStatus");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    savedLine_ = new QWidget;
    auto* line = new QHBoxLayout(savedLine_);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* saved = new QLabel(QString::fromUtf8(SaveStatusModel::kSaved));
    saved->setObjectName("saved");
    line->addWidget(saved);
    line->addStretch(1);
    showFile_ = new QPushButton(QString::fromUtf8(SaveStatusModel::kShowFile));
    showFile_->setObjectName("showFile");
    connect(showFile_, &QPushButton::clicked, this, [this] { model_.showFile(); });
    line->addWidget(showFile_);
    restart_ = new QPushButton(QString::fromUtf8(SaveStatusModel::kRestartNow));
    restart_->setObjectName("restartNow");
    connect(restart_, &QPushButton::clicked, this, [this] { model_.restartNow(); });
    line->addWidget(restart_);
    column->addWidget(savedLine_);

    error_ = SettingsForm::errorLabel();
    error_->setObjectName("saveError");
    error_->setWordWrap(true);
    column->addWidget(error_);

    observers_ = model_.observe([this] { refresh(); });
    refresh();
}

void SaveStatus::refresh() {
    const SaveStatusModel::Shown shown = model_.shown();
    savedLine_->setVisible(shown.saved.has_value());
    showFile_->setVisible(shown.showsFile);
    restart_->setVisible(shown.showsRestart);
    error_->setText(QString::fromStdString(shown.error.value_or("")));
    error_->setVisible(shown.error.has_value());
    setVisible(shown.saved.has_value() || shown.error.has_value());
}

}  // namespace veldrin
