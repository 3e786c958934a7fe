#include <QApplication>

#include "Veldrin/AppDelegate.h"
#include "Veldrin/AppShell.h"
#include "Veldrin/PlatformServices.h"
#include "Veldrin/SingleInstance.h"
#include "Veldrin/UnixSignalQuitter.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Veldrin");
    QApplication::setApplicationVersion(QStringLiteral(VELDRIN_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    // One Veldrin per user: a later start hands its files to the running one and ends.
    const QStringList files = veldrin::SingleInstance::openableFiles(app.arguments().mid(1));
    if (veldrin::SingleInstance::forwardToRunning(files)) return 0;

    veldrin::PlatformServices services;
    veldrin::UnixSignalQuitter quitter;
    services.logger().notice("Veldrin started");
    veldrin::AppDelegate delegate(services);
    veldrin::AppShell shell(services, files);

    const int status = QApplication::exec();
    services.logger().notice("Veldrin quit");
    return status;
}
