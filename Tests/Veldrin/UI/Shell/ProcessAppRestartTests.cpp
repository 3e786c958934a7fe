#include "Veldrin/UI/Shell/ProcessAppRestart.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace veldrin::test::process_app_restart_tests {
namespace {

// An "app" that leaves a mark where it was started from.
QString fakeApp(const QTemporaryDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The process id of a process that has ended.
QString endedProcess() {
    QProcess done;
    done.start(QStringLiteral("/bin/true"));
    EXPECT_TRUE(done.waitForFinished());
    return QString::number(done.processId() > 0 ? done.processId() : 999999);
}

// The helper's script, run to its end: the process it waits for has already gone, so it
// starts the app at once. The executable is an argument, never part of the script, so a path
// with shell syntax in it is started as the file it names and nothing else runs.
TEST(ProcessAppRestart, TheScriptStartsTheExecutableItIsGivenAndNothingElse) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString app = fakeApp(folder, QStringLiteral("my $(touch pwned) app"));
    const int status =
        QProcess::execute(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"), QString::fromLatin1(ProcessAppRestart::kScript),
                           QStringLiteral("veldrin-restart"), endedProcess(), app});
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("started"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));
}

// A test program is not the installed app: it offers no restart and never quits.
TEST(ProcessAppRestart, OnlyTheInstalledAppRestartsItself) {
    int quits = 0;
    ProcessAppRestart restart(QCoreApplication::applicationFilePath(), [&quits] { ++quits; });
    EXPECT_FALSE(restart.canRestart());
    EXPECT_TRUE(restart.relaunch().has_value());
    EXPECT_EQ(quits, 0);

    QTemporaryDir folder;
    EXPECT_TRUE(ProcessAppRestart(fakeApp(folder, QStringLiteral("veldrin")), {}).canRestart());
}

}  // namespace
}  // namespace veldrin::test::process_app_restart_tests
