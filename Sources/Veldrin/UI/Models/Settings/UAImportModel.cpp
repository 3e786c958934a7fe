#include "Veldrin/UI/Models/Settings/UAImportModel.h"

#include <algorithm>
#include <variant>

#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Targets/UA/UAMidiControlPresets.h"

namespace veldrin {
namespace {

std::string presetFileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void UAImportModel::scan(const AppConfig& config) {
    presetPath_ = presets_.presetPath();
    entries_.clear();
    error_.reset();
    if (presetPath_) {
        auto read = presets_.entries(config.encoderChannel, config.pushChannel);
        if (auto* found = std::get_if<std::vector<UAMidiControlImport::Entry>>(&read)) {
            entries_ = std::move(*found);
        } else {
            error_ = "Couldn't read " + presetFileName(*presetPath_) + ": " +
                     std::get<UAMidiControlImport::ReadError>(read).message;
        }
    }
    changed.notify();
}

void UAImportModel::setImportedCount(std::int64_t count) {
    importedCount_ = count;
    changed.notify();
}

std::optional<Workspace::RunningApplication> UAImportModel::uaMidiControl(
    const Workspace& workspace) {
    const auto running = workspace.runningApplications();
    const auto found = std::find_if(running.begin(), running.end(),
                                    [](const auto& app) { return app.name == kApplicationName; });
    if (found == running.end()) return std::nullopt;
    return *found;
}

}  // namespace veldrin
