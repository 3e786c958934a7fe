#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

#include "Veldrin/UI/Models/Shell/OpenedFiles.h"
#include "VeldrinCore/Platform/Task.h"

class QMenu;
class QSystemTrayIcon;

namespace veldrin {

class PlatformServices;
class SingleInstance;

// The running app's shell: one instance per user (later starts forward their files), files
// opened with the app imported (those given at launch 3.0 s after start-up, in order), the
// tray item (drawn in the chosen icon style) with the app menu, About, and quitting. Screens
// that are not in this build yet (the dashboard, settings, welcome, the diagnostic report and
// the shared-file import) answer that they are not available.
class AppShell : public QObject {
    Q_OBJECT
  public:
    static constexpr double kEarlyImportDelay = 3.0;

    AppShell(PlatformServices& services, const QStringList& launchFiles);
    ~AppShell() override;

  private:
    class StandInImporter;
    void showAppMenu();
    void notAvailable(const QString& name);

    PlatformServices& services_;
    std::unique_ptr<StandInImporter> importer_;
    OpenedFiles opened_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    std::unique_ptr<QMenu> menu_;
    Task earlyImport_;
};

}  // namespace veldrin
