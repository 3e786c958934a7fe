#pragma once

#include "Veldrin/UI/Models/Sharing/SharedImporter.h"

namespace veldrin {

// The shared importer's alerts, panels and windows as Qt dialogs, each run modally after the
// app is brought to the front. Alerts scroll a long text (what a setup runs is listed in
// full); the panels offer shared files (".veldrin") and, when opening, JSON descriptions.
class SharingDialogs : public SharedImporter::Dialogs {
  public:
    static constexpr int kHueMatchWidth = 520;
    static constexpr int kHueMatchHeight = 520;
    static constexpr int kExportWidth = 520;
    static constexpr int kExportHeight = 420;

    std::size_t alert(const SharedImporter::Alert& alert) override;
    std::optional<std::string> chooseFile(const std::string& message) override;
    std::optional<std::string> chooseSaveFile(const std::string& suggestedName,
                                              const std::string& message) override;
    int matchHueLights(HueMatchModel& model, const std::string& title) override;
    int exportOptions(ExportOptionsModel& model, const std::string& title) override;
    void reveal(const std::string& path) override;
};

}  // namespace veldrin
