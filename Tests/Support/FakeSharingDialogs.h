#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Sharing/SharedImporter.h"

namespace veldrin::test {

// The shared importer's dialogs, scripted: every alert, panel and window is recorded, and each
// answers with the next scripted answer (alerts: the first button when none is left).
class FakeSharingDialogs : public SharedImporter::Dialogs {
  public:
    // Everything shown, in order: "alert: <title>", "open: <message>", "save: <name>",
    // "hue: <title>", "export: <title>", "reveal: <path>".
    std::vector<std::string> shown;
    std::vector<SharedImporter::Alert> alerts;
    std::deque<std::size_t> alertAnswers;
    std::optional<std::string> chosenFile;
    std::optional<std::string> savePath;
    std::string saveMessage;
    int hueResponse = 1;
    int exportResponse = 1;
    // What the user does in the matching and export windows before the answer.
    std::function<void(HueMatchModel&)> inHueWindow;
    std::function<void(ExportOptionsModel&)> inExportWindow;

    std::size_t alert(const SharedImporter::Alert& alert) override {
        shown.push_back("alert: " + alert.title);
        alerts.push_back(alert);
        if (alertAnswers.empty()) return 0;
        const std::size_t answer = alertAnswers.front();
        alertAnswers.pop_front();
        return answer;
    }
    std::optional<std::string> chooseFile(const std::string& message) override {
        shown.push_back("open: " + message);
        return chosenFile;
    }
    std::optional<std::string> chooseSaveFile(const std::string& suggestedName,
                                              const std::string& message) override {
        shown.push_back("save: " + suggestedName);
        saveMessage = message;
        return savePath;
    }
    int matchHueLights(HueMatchModel& model, const std::string& title) override {
        shown.push_back("hue: " + title);
        if (inHueWindow) inHueWindow(model);
        return hueResponse;
    }
    int exportOptions(ExportOptionsModel& model, const std::string& title) override {
        shown.push_back("export: " + title);
        if (inExportWindow) inExportWindow(model);
        return exportResponse;
    }
    void reveal(const std::string& path) override { shown.push_back("reveal: " + path); }
};

}  // namespace veldrin::test
