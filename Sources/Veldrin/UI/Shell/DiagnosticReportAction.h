#pragma once

#include "VeldrinCore/Devices/Diagnostics.h"

class QWidget;

namespace veldrin {

class DeviceManager;
class FileSystem;
class HueBridgeClient;

namespace DiagnosticReportAction {

// Builds the diagnostic report with the app's own lines, saves it on the desktop and shows it
// in the file manager (else opens the desktop folder); a failed save is shown in an alert
// "Couldn't save the report" with the system's text. `accessibilityGranted` is whether the
// key sender may send keys.
void save(const DeviceManager& devices, const HueBridgeClient* hue,
          const Diagnostics::Sources& sources, bool accessibilityGranted, FileSystem& files,
          QWidget* parent = nullptr);

}  // namespace DiagnosticReportAction

}  // namespace veldrin
