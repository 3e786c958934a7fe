#include "Veldrin/AppShell.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <algorithm>

#include "Platform/XdgAutostartLoginService.h"
#include "Veldrin/AppDelegate.h"
#include "Veldrin/PlatformServices.h"
#include "Veldrin/SingleInstance.h"
#include "Veldrin/UI/Models/Dashboard/UAMapOffer.h"
#include "Veldrin/UI/Models/Sharing/SharedImporter.h"
#include "Veldrin/UI/Models/Shell/WelcomeModel.h"
#include "Veldrin/UI/Sharing/SharingDialogs.h"
#include "Veldrin/UI/Shell/EditActions.h"
#include "Veldrin/UI/Shell/ProcessAppRestart.h"
#include "Veldrin/UI/Shell/StatusItemController.h"
#include "Veldrin/UI/Shell/SystemTrayItem.h"
#include "VeldrinCore/Storage/SettingsMigration.h"
#include "VeldrinCore/Targets/UA/UALearnWriter.h"

namespace veldrin {

namespace {

// A capped read: a shared file is a small document.
std::variant<std::string, SharedFile::ReadError> readCapped(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!QFileInfo(file).isFile()) return SharedFile::ReadError{"The file doesn't exist."};
    if (!file.open(QIODevice::ReadOnly)) {
        return SharedFile::ReadError{file.errorString().toStdString()};
    }
    const QByteArray bytes = file.read(static_cast<qint64>(OpenedFiles::kMaxFileBytes) + 1);
    return bytes.toStdString();
}

void showAlert(const std::string& message, const std::string& details) {
    QMessageBox box(QMessageBox::Information, QString::fromStdString(message),
                    QString::fromStdString(message), QMessageBox::Ok);
    box.setInformativeText(QString::fromStdString(details));
    box.exec();
}

std::vector<std::string> paths(const QStringList& files) {
    std::vector<std::string> result;
    for (const auto& file : files) result.push_back(file.toStdString());
    return result;
}

}  // namespace

AppShell::AppShell(PlatformServices& services, const QStringList& launchFiles,
                   std::function<void()> applyAppearance)
    : services_(services),
      applyAppearance_(std::move(applyAppearance)),
      opened_(readCapped, showAlert, [&services] { return services.clock().date(); }),
      sequence_(*this, services.defaults(), services.scheduler()) {
    // Files given at launch wait in the queue until the importer exists.
    opened_.open(paths(launchFiles));
    instance_ = std::make_unique<SingleInstance>(
        [this](const QStringList& files) { opened_.open(paths(files)); },
        [this] { showPanelForLaterStart(); });
    if (!instance_->isListening()) {
        services_.logger().error("Could not listen for later starts of Veldrin");
    }
    // Also after SIGTERM, which quits the loop the normal way.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { shutdown(); });
}

AppShell::~AppShell() {
    shutdown();
}

void AppShell::start() {
    sequence_.run();
}

void AppShell::shutdown() {
    if (shutDown_ || !delegate_) return;
    shutDown_ = true;
    delegate_->shutdown();
}

void AppShell::applyAppearance() {
    if (applyAppearance_) applyAppearance_();
}

// Before anything reads the stored settings.
void AppShell::migrateSettings() {
    SettingsMigration::migrateIfNeeded(services_.defaults(), AppDelegate::kAppIdentifier);
}

bool AppShell::isFirstRun() {
    return WelcomeModel::isFirstRun(services_.defaults());
}

void AppShell::makeDeviceManager() {
    delegate_ = std::make_unique<AppDelegate>(services_);
    delegate_->waitForEngines();
}

bool AppShell::usesUA() {
    DeviceManager* devices = delegate_->devices();
    return devices && UAMapOffer::usesUA(*devices);
}

void AppShell::loadUACatalog() {
    delegate_->uaCatalog().loadIfNeeded();
}

// A learned UA Console control goes into the engine that was focused when learning started;
// an engine gone by then gets nothing.
void AppShell::installLearnCallback() {
    if (!delegate_->devices()) return;
    uaLearnWriter_ = std::make_unique<UALearnWriter>(
        delegate_->uaLearn(), delegate_->uaCatalog(),
        [this]() -> ControlEngine* {
            if (statusItem_) return statusItem_->focusedEngine();
            DeviceManager* devices = delegate_->devices();
            return devices ? &devices->current() : nullptr;
        },
        [this](const ControlEngine* engine) {
            DeviceManager* devices = delegate_->devices();
            if (!devices) return false;
            const auto& engines = *devices->engines();
            return std::find(engines.begin(), engines.end(), engine) != engines.end();
        });
}

void AppShell::makeImporter() {
    DeviceManager* devices = delegate_->devices();
    if (!devices) return;
    sharingDialogs_ = std::make_unique<SharingDialogs>();
    restart_ = std::make_unique<ProcessAppRestart>(QCoreApplication::applicationFilePath(), [] {
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    HueBridgeClient* hue = delegate_->hueClient();
    importer_ = std::make_unique<SharedImporter>(SharedImporter::Dependencies{
        *devices,
        delegate_->descriptions(),
        delegate_->files(),
        services_.defaults(),
        *sharingDialogs_,
        *restart_,
        delegate_->autoMapSources(),
        [hue] { return hue ? *hue->resources : std::vector<HueResource>{}; },
        readCapped,
        [this] { return services_.clock().date(); },
        std::string(VELDRIN_VERSION),
    });
}

void AppShell::makeStatusItem() {
    makeImporter();
    loginService_ = std::make_unique<XdgAutostartLoginService>(
        QCoreApplication::applicationFilePath().toStdString());
    ShellServices shell = delegate_->shellServices();
    shell.importer = importer_.get();
    shell.restart = restart_.get();
    if (SharedImporter* importer = importer_.get()) {
        shell.sharing.exportSetup = [importer](ControlEngine& engine) {
            importer->exportSetup(engine);
        };
        shell.sharing.exportController = [importer](ControlEngine& engine) {
            importer->exportController(engine);
        };
        shell.sharing.chooseAndImport = [importer] { importer->chooseAndImport(); };
    }
    shell.keys = &services_.keys();
    shell.loginService = loginService_.get();
    shell.uaLearnWriter = uaLearnWriter_.get();
    shell.applyAppearance = applyAppearance_;
    std::unique_ptr<TrayItem> tray;
    if (QSystemTrayIcon::isSystemTrayAvailable()) tray = std::make_unique<SystemTrayItem>();
    statusItem_ = std::make_unique<StatusItemController>(std::move(shell), std::move(tray));
    opened_.setImporter(importer_.get());
}

void AppShell::importEarlyFiles() {
    opened_.importEarly();
}

void AppShell::showWelcome() {
    statusItem_->showWelcome();
}

void AppShell::installMainMenu() {
    editActions_ = std::make_unique<EditActions>(
        [this] { return statusItem_ ? statusItem_->focusedEngine() : nullptr; });
    statusItem_->setMenuBarMenus({editActions_->editMenu(), editActions_->windowMenu()});
}

void AppShell::showPanelForLaterStart() {
    if (!statusItem_) return;
    statusItem_->showPanel();
}

}  // namespace veldrin
