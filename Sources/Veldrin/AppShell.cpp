#include "Veldrin/AppShell.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QSystemTrayIcon>

#include "Veldrin/PlatformServices.h"
#include "Veldrin/SingleInstance.h"
#include "Veldrin/UI/AboutDialog.h"
#include "Veldrin/UI/Models/MenuBarIcon.h"
#include "Veldrin/UI/Models/Shell/AppMenu.h"
#include "Veldrin/UI/TrayIconRenderer.h"

namespace veldrin {

// Until the shared-file import screens exist, a usable file is answered with a sentence.
class AppShell::StandInImporter : public SharedFileImporting {
  public:
    explicit StandInImporter(AppShell& shell) : shell_(shell) {}
    void importController(const SharedFile&) override {
        shell_.notAvailable(QStringLiteral("Importing controllers"));
    }
    void importSetup(const SharedFile&, const std::string&) override {
        shell_.notAvailable(QStringLiteral("Importing setups"));
    }
    void importPending() override {}

  private:
    AppShell& shell_;
};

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

}  // namespace

AppShell::AppShell(PlatformServices& services, const QStringList& launchFiles)
    : services_(services),
      importer_(std::make_unique<StandInImporter>(*this)),
      opened_(readCapped, showAlert, [&services] { return services.clock().date(); }) {
    std::vector<std::string> early;
    for (const auto& file : launchFiles) early.push_back(file.toStdString());
    opened_.open(early);

    instance_ = std::make_unique<SingleInstance>(
        [this](const QStringList& files) {
            std::vector<std::string> paths;
            for (const auto& file : files) paths.push_back(file.toStdString());
            opened_.open(paths);
        },
        [this] { notAvailable(QStringLiteral("The dashboard")); });
    if (!instance_->isListening()) {
        services_.logger().error("Could not listen for later starts of Veldrin");
    }

    menu_ = std::make_unique<QMenu>();
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        // The chosen style, drawn as not connected until a controller's state reaches the shell.
        const auto drawing =
            MenuBarIcon::drawing(false, MenuBarIcon::currentStyle(services_.defaults()));
        tray_ = std::make_unique<QSystemTrayIcon>(
            TrayIconRenderer::icon(drawing, QApplication::palette().color(QPalette::WindowText)));
        tray_->setToolTip(QString::fromStdString(drawing.description));
        tray_->setContextMenu(menu_.get());
        connect(menu_.get(), &QMenu::aboutToShow, this, &AppShell::showAppMenu);
        connect(tray_.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger) {
                        if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
                            showAppMenu();
                            menu_->popup(QCursor::pos());
                        } else {
                            notAvailable(QStringLiteral("The dashboard"));
                        }
                    }
                });
        tray_->show();
    } else {
        services_.logger().notice("No system tray: the tray item is not shown");
    }

    // The importer exists now; the files given at launch wait until start-up has settled.
    opened_.setImporter(importer_.get());
    earlyImport_ =
        services_.scheduler().after(kEarlyImportDelay, [this] { opened_.importEarly(); });
}

AppShell::~AppShell() = default;

void AppShell::showAppMenu() {
    menu_->clear();
    AppMenu::Inputs inputs;
    for (const auto& entry : AppMenu::entries(inputs)) {
        if (entry.isSeparator) {
            menu_->addSeparator();
            continue;
        }
        QAction* action = menu_->addAction(QString::fromStdString(entry.title));
        if (entry.key)
            action->setShortcut(
                QKeySequence(Qt::CTRL | Qt::Key(QChar(*entry.key).toUpper().unicode())));
        action->setEnabled(entry.enabled);
        const QString title = QString::fromStdString(entry.title);
        if (entry.action == AppMenu::Action::quit) {
            connect(action, &QAction::triggered, qApp, &QApplication::quit);
        } else if (entry.action == AppMenu::Action::showAbout) {
            connect(action, &QAction::triggered, this, [] { AboutDialog::showAbout(); });
        } else {
            connect(action, &QAction::triggered, this, [this, title] { notAvailable(title); });
        }
    }
}

void AppShell::notAvailable(const QString& name) {
    const QString sentence = name + QStringLiteral(" isn't available in this version of Veldrin.");
    services_.logger().notice("{}", publicText(sentence.toStdString()));
    QMessageBox::information(nullptr, QStringLiteral("Veldrin"), sentence);
}

}  // namespace veldrin
