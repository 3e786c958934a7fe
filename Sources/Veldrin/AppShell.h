#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

#include "Veldrin/UI/Models/Shell/OpenedFiles.h"
#include "Veldrin/UI/Models/Shell/StartupSequence.h"

namespace veldrin {

class AppDelegate;
class ProcessAppRestart;
class SharedImporter;
class SharingDialogs;
class EditActions;
class PlatformServices;
class SingleInstance;
class StatusItemController;
class UALearnWriter;
class XdgAutostartLoginService;

// The running app's shell: it runs start-up in its fixed order (the settings migration and the
// first-run answer before the controllers exist, then the UA Console catalog, the learn
// writer, the tray item with its wiring, the files opened while launching 3.0 s later, the
// welcome window and the app-wide Edit actions), keeps one instance per user (later starts
// forward their files, or show the panel), imports opened files, and at quit stops every
// controller's driver in order.
class AppShell : public QObject, private StartupSteps {
  public:
    // `applyAppearance` applies the stored light, dark or automatic look.
    AppShell(PlatformServices& services, const QStringList& launchFiles,
             std::function<void()> applyAppearance);
    ~AppShell() override;

    void start();
    // Quitting: an open app switcher is cancelled, then every engine is stopped in order.
    void shutdown();

  private:
    void applyAppearance() override;
    void migrateSettings() override;
    bool isFirstRun() override;
    void makeDeviceManager() override;
    bool usesUA() override;
    void loadUACatalog() override;
    void installLearnCallback() override;
    void makeStatusItem() override;
    void importEarlyFiles() override;
    void showWelcome() override;
    void installMainMenu() override;

    // The shared importer, once the controllers exist.
    void makeImporter();
    void showPanelForLaterStart();

    PlatformServices& services_;
    std::function<void()> applyAppearance_;
    std::unique_ptr<SharingDialogs> sharingDialogs_;
    std::unique_ptr<ProcessAppRestart> restart_;
    std::unique_ptr<SharedImporter> importer_;
    OpenedFiles opened_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<XdgAutostartLoginService> loginService_;
    std::unique_ptr<AppDelegate> delegate_;
    std::unique_ptr<UALearnWriter> uaLearnWriter_;
    std::unique_ptr<StatusItemController> statusItem_;
    std::unique_ptr<EditActions> editActions_;
    StartupSequence sequence_;
    bool shutDown_ = false;
};

}  // namespace veldrin
