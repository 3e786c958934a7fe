#include "Veldrin/UI/Dashboard/DashboardMenus.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>
#include <utility>

#include "Platform/FileManagerReveal.h"
#include "Veldrin/UI/Common/MenuFiller.h"
#include "Veldrin/UI/Models/Dashboard/DeviceMenu.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/MoreMenu.h"
#include "Veldrin/UI/Models/Dashboard/ScenesMenu.h"
#include "Veldrin/UI/Shell/AboutDialog.h"

namespace veldrin::DashboardMenus {

Populator devicePopulator(Objects objects, DashboardMenuCallbacks callbacks) {
    return [objects = std::move(objects), callbacks = std::move(callbacks)](QMenu& menu) {
        const DeviceMenu model = DeviceMenu::make(
            objects.engine(), objects.devices, objects.windows, callbacks.openControllerSettings);
        fillMenu(menu, model.entries());
    };
}

Populator scenesPopulator(Objects objects, DashboardMenuCallbacks callbacks) {
    return [objects = std::move(objects), callbacks = std::move(callbacks)](QMenu& menu) {
        fillMenu(menu, ScenesMenu::entries(objects.engine(), *objects.selection.bank(),
                                           callbacks.openScenesSettings));
    };
}

Populator morePopulator(Objects objects, DashboardMenuCallbacks callbacks) {
    return [objects = std::move(objects), callbacks = std::move(callbacks)](QMenu& menu) {
        const MoreMenu model({objects.engine(), objects.devices, objects.panel, objects.loginItem,
                              objects.faceZoom, objects.updater},
                             *objects.selection.bank(), callbacks);
        fillMenu(menu, model.entries());
    };
}

DashboardMenuCallbacks withQtDefaults(DashboardMenuCallbacks callbacks, QWidget* parent) {
    const QPointer<QWidget> owner(parent);
    if (!callbacks.showAlert) {
        callbacks.showAlert = [owner](const std::string& title,
                                      const std::optional<std::string>& detail) {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Veldrin"),
                            QString::fromStdString(title), QMessageBox::Ok, owner.data());
            if (detail) box.setInformativeText(QString::fromStdString(*detail));
            box.exec();
        };
    }
    if (!callbacks.showNote) {
        callbacks.showNote = [owner](const std::string& text) {
            QMessageBox::information(owner.data(), QStringLiteral("Veldrin"),
                                     QString::fromStdString(text));
        };
    }
    if (!callbacks.showAbout) callbacks.showAbout = [] { AboutDialog::showAbout(); };
    if (!callbacks.quit) callbacks.quit = [] { QCoreApplication::exit(0); };
    if (!callbacks.revealFile) {
        callbacks.revealFile = [](const std::string& path) {
            const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
            FileManagerReveal().reveal(
                path, [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
        };
    }
    return callbacks;
}

}  // namespace veldrin::DashboardMenus
