#pragma once

#include <vector>

#include "Veldrin/UI/Sharing/SharingWindow.h"

class QLabel;

namespace veldrin {

class ExportOptionsModel;
class SettingsSection;
class SettingsSwitch;

// The export window: the "Privacy" toggles the setup calls for (or that it has nothing
// personal to hide), and "Shared as they are", every line of what the setup runs, which
// follows "Leave out shell commands" at once. "Cancel" gives 0 and "Export…" 1; the window
// writes nothing but the model.
class ExportOptionsView : public SharingWindow {
  public:
    explicit ExportOptionsView(ExportOptionsModel& model, QWidget* parent = nullptr);

    const std::vector<SettingsSwitch*>& switches() const { return switches_; }
    SettingsSection* sharedSection() const { return shared_; }
    // The texts the "Shared as they are" section lists now.
    QStringList sharedLines() const;

  private:
    void redrawLines();

    ExportOptionsModel& model_;
    std::vector<SettingsSwitch*> switches_;
    SettingsSection* shared_;
    std::vector<QWidget*> lineRows_;
    std::vector<QLabel*> lines_;
};

}  // namespace veldrin
