#include "Veldrin/UI/Shell/ProcessAppRestart.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace veldrin {

ProcessAppRestart::ProcessAppRestart(QString executable, std::function<void()> quit)
    : executable_(std::move(executable)), quit_(std::move(quit)) {}

bool ProcessAppRestart::canRestart() const {
    const QFileInfo file(executable_);
    return file.fileName() == QLatin1String(kExecutableName) && file.isExecutable();
}

std::optional<std::string> ProcessAppRestart::relaunch() {
    if (!canRestart()) return "Veldrin isn't running from its installed program.";
    QProcess helper;
    helper.setProgram(QStringLiteral("/bin/sh"));
    helper.setArguments({QStringLiteral("-c"), QString::fromLatin1(kScript),
                         QStringLiteral("veldrin-restart"),
                         QString::number(QCoreApplication::applicationPid()), executable_});
    helper.setStandardInputFile(QProcess::nullDevice());
    if (!helper.startDetached()) {
        return "The restart helper couldn't be started: " + helper.errorString().toStdString();
    }
    if (quit_) quit_();
    return std::nullopt;
}

}  // namespace veldrin
