#include <gtest/gtest.h>
#include <signal.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "Support/DeviceManagerFixture.h"
#include "Veldrin/UI/Dashboard/DashboardPanel.h"
#include "Veldrin/UI/Dashboard/DashboardWindow.h"
#include "Veldrin/UI/Shell/AppQuitter.h"
#include "Veldrin/UI/Shell/StatusItemController.h"
#include "VeldrinCore/Foundation/Log.h"

namespace veldrin {
namespace {

const Logger kLogger{"Veldrin", "test"};

// Runs the application's event loop until something ends it; a loop still running after
// `guardMilliseconds` is ended with status -1, so a quit that does nothing fails the test
// instead of hanging it.
int runLoop(const std::function<void()>& first, int guardMilliseconds = 20000) {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    guard.start(guardMilliseconds);
    QTimer::singleShot(0, first);
    return QApplication::exec();
}

QAction* appMenuEntry(QMenuBar& bar, const QString& title) {
    QMenu* appMenu = bar.actions().front()->menu();
    // Filled as it opens, as when the user opens it.
    Q_EMIT appMenu->aboutToShow();
    for (QAction* action : appMenu->actions()) {
        if (action->text() == title) return action;
    }
    return nullptr;
}

// The panel without a tray: an ordinary window, shown at launch, with the app's menu bar.
TEST(AppQuitter, QuitVeldrinAndCtrlQEndTheAppWhileThePanelIsShown) {
    for (const char* way : {"Quit Veldrin", "Ctrl+Q"}) {
        test::DeviceManagerFixture devices;
        ShellServices services{devices.defaults, devices.scheduler, kLogger};
        services.devices = &devices.make();
        AppQuitter quitter;
        StatusItemController controller(services, nullptr);
        devices.scheduler.advance(0.3);
        QApplication::processEvents();
        DashboardPanel* panel = controller.menuBarWindow()->panel();
        ASSERT_TRUE(controller.menuBarWindow()->isShown()) << way;
        QAction* quit = appMenuEntry(*controller.menuBar(), "Quit Veldrin");
        ASSERT_NE(quit, nullptr) << way;

        const int status = runLoop([&] {
            if (std::string(way) == "Quit Veldrin") {
                quit->trigger();
            } else {
                QApplication::setActiveWindow(panel);
                QTest::keyClick(panel, Qt::Key_Q, Qt::ControlModifier);
            }
        });
        EXPECT_EQ(status, 0) << way;
    }
}

// The real app, started with a home of its own and no tray (offscreen), shows its panel and
// quits on SIGTERM and on Ctrl-C (SIGINT) with status 0, its shutdown run.
class RunningApp {
  public:
    RunningApp() {
        const QString root = home_.path();
        for (const char* folder : {"config", "data", "runtime"}) QDir(root).mkpath(folder);
        QFile::setPermissions(root + "/runtime",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", root);
        environment.insert("XDG_CONFIG_HOME", root + "/config");
        environment.insert("XDG_DATA_HOME", root + "/data");
        environment.insert("XDG_RUNTIME_DIR", root + "/runtime");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // No session bus: no keyring, portal or desktop of the machine is touched.
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root + "/no-bus");
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(VELDRIN_APP_PATH, {});
    }
    ~RunningApp() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(5000);
    }

    // Waits until the log has a line containing `text`, or the app has ended.
    bool waitForLog(const QString& text, int milliseconds = 30000) {
        QDeadlineTimer deadline(milliseconds);
        while (!log_.contains(text)) {
            if (process_.state() == QProcess::NotRunning) return false;
            if (!process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
                return false;
            }
            log_ += QString::fromUtf8(process_.readAll());
        }
        return true;
    }
    bool waitForEnd(int milliseconds = 30000) {
        const bool ended = process_.waitForFinished(milliseconds);
        log_ += QString::fromUtf8(process_.readAll());
        return ended;
    }

    QProcess& process() { return process_; }
    const QString& log() const { return log_; }

  private:
    QTemporaryDir home_;
    QProcess process_;
    QString log_;
};

TEST(AppQuitter, TheAppEndsOnSIGTERMAndSIGINTWithItsPanelShown) {
    for (const int signal : {SIGTERM, SIGINT}) {
        RunningApp app;
        ASSERT_TRUE(app.waitForLog("No system tray: the panel is an ordinary window"))
            << "signal " << signal << ", the log so far:\n"
            << app.log().toStdString();
        ::kill(static_cast<pid_t>(app.process().processId()), signal);
        ASSERT_TRUE(app.waitForEnd()) << "signal " << signal << " left it running";
        EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit) << "signal " << signal;
        EXPECT_EQ(app.process().exitCode(), 0) << "signal " << signal;
        EXPECT_TRUE(app.log().contains("Veldrin quit")) << app.log().toStdString();
    }
}

}  // namespace
}  // namespace veldrin
