#include <QApplication>

#include "Platform/PortalColorScheme.h"
#include "Veldrin/AppShell.h"
#include "Veldrin/PlatformServices.h"
#include "Veldrin/SingleInstance.h"
#include "Veldrin/UI/Common/DesktopIconTheme.h"
#include "Veldrin/UI/Shell/AppIconRenderer.h"
#include "Veldrin/UI/Shell/AppQuitter.h"
#include "Veldrin/UI/Shell/AppearanceApplier.h"
#include "Veldrin/UnixSignalQuitter.h"

int main(int argc, char* argv[]) {
    // Windows place themselves (the tray panel, controller windows), which Wayland forbids:
    // X11 first, Wayland only where no X server is reachable, unless the user chose.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Veldrin");
    QApplication::setApplicationVersion(QStringLiteral(VELDRIN_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(veldrin::AppIconRenderer::icon());
    veldrin::DesktopIconTheme::ensure();

    // One Veldrin per user: a later start hands its files to the running one and ends.
    const QStringList files = veldrin::SingleInstance::openableFiles(app.arguments().mid(1));
    if (veldrin::SingleInstance::forwardToRunning(files)) return 0;

    veldrin::PlatformServices services;
    veldrin::AppQuitter quitter;
    veldrin::UnixSignalQuitter signalQuitter;
    // The stored light, dark or automatic look, before any window exists.
    veldrin::PortalColorScheme colorScheme;
    veldrin::AppearanceApplier appearance(colorScheme);
    services.logger().notice("Veldrin started");
    veldrin::AppShell shell(services, files, [&appearance, &services] {
        appearance.apply(veldrin::AppAppearanceSetting::current(services.defaults()));
    });
    shell.start();

    const int status = QApplication::exec();
    services.logger().notice("Veldrin quit");
    return status;
}
