#include "Veldrin/UI/Shell/DiagnosticReportAction.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>
#include <variant>

#include "Platform/FileManagerReveal.h"
#include "Veldrin/UI/Models/Shell/DiagnosticReporter.h"
#include "VeldrinCore/Platform/FileSystem.h"

namespace veldrin::DiagnosticReportAction {

void save(const DeviceManager& devices, const HueBridgeClient* hue,
          const Diagnostics::Sources& sources, bool accessibilityGranted, FileSystem& files,
          QWidget* parent) {
    const auto facts =
        DiagnosticReporter::facts(devices, hue, accessibilityGranted, sources.defaults);
    const std::string report =
        Diagnostics::report(devices, DiagnosticReporter::extraLines(facts), sources);
    const auto result = DiagnosticReporter::save(report, files, sources.clock);
    if (const auto* failed = std::get_if<DiagnosticReporter::Failed>(&result)) {
        QMessageBox alert(QMessageBox::Warning, QStringLiteral("Veldrin"),
                          QString::fromUtf8(DiagnosticReporter::kFailureMessage), QMessageBox::Ok,
                          parent);
        alert.setInformativeText(QString::fromStdString(failed->description));
        alert.exec();
        return;
    }
    const std::string folder = files.desktopFolder();
    FileManagerReveal().reveal(std::get<DiagnosticReporter::Saved>(result).path, [folder] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
    });
}

}  // namespace veldrin::DiagnosticReportAction
