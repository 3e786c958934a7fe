#include "Veldrin/UI/Sharing/SharingDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include "Platform/FileManagerReveal.h"
#include "Veldrin/UI/Sharing/ExportOptionsView.h"
#include "Veldrin/UI/Sharing/HueMatchView.h"
#include "Veldrin/UI/Sharing/SharingAlert.h"

namespace veldrin {
namespace {

const QString kSharedFilter = QStringLiteral("Veldrin files (*.veldrin)");
const QString kDescriptionFilter = QStringLiteral("Device descriptions (*.json)");

// Runs `dialog` modally in front of the user's other windows.
int runInFront(QDialog& dialog) {
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    return dialog.exec();
}

std::optional<std::string> chosenPath(QFileDialog& panel) {
    if (runInFront(panel) != QDialog::Accepted || panel.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return panel.selectedFiles().front().toStdString();
}

}  // namespace

std::size_t SharingDialogs::alert(const SharedImporter::Alert& alert) {
    SharingAlert box(alert);
    const int chosen = runInFront(box);
    return chosen < 0 ? alert.buttons.size() - 1 : static_cast<std::size_t>(chosen);
}

std::optional<std::string> SharingDialogs::chooseFile(const std::string& message) {
    QFileDialog panel(nullptr, QString::fromStdString(message), QDir::homePath());
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setNameFilters({QStringLiteral("Veldrin files and descriptions (*.veldrin *.json)"),
                          kSharedFilter, kDescriptionFilter});
    return chosenPath(panel);
}

std::optional<std::string> SharingDialogs::chooseSaveFile(const std::string& suggestedName,
                                                          const std::string& message) {
    QFileDialog panel(nullptr, QString::fromStdString(message), QDir::homePath());
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setNameFilter(kSharedFilter);
    panel.setDefaultSuffix(QStringLiteral("veldrin"));
    panel.selectFile(QString::fromStdString(suggestedName));
    return chosenPath(panel);
}

int SharingDialogs::matchHueLights(HueMatchModel& model, const std::string& title) {
    HueMatchView window(model);
    window.setWindowTitle(QString::fromStdString(title));
    window.resize(kHueMatchWidth, kHueMatchHeight);
    const int response = runInFront(window);
    window.hide();
    return response;
}

int SharingDialogs::exportOptions(ExportOptionsModel& model, const std::string& title) {
    ExportOptionsView window(model);
    window.setWindowTitle(QString::fromStdString(title));
    window.resize(kExportWidth, kExportHeight);
    const int response = runInFront(window);
    window.hide();
    return response;
}

void SharingDialogs::reveal(const std::string& path) {
    const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
    FileManagerReveal().reveal(
        path, [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
}

}  // namespace veldrin
