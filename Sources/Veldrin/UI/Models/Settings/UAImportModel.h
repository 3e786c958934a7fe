#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/Workspace.h"
#include "VeldrinCore/Targets/UA/UAMidiControlImport.h"

namespace veldrin {

struct AppConfig;
class UAMidiControlPresets;

// What the UA Console page knows of UA Midi Control's preset: the file found by the last scan,
// its Midi Fighter Twister mappings, why it could not be read, and how many knobs the last
// import wrote. The app keeps one for its whole run, so the count survives leaving the page.
class UAImportModel {
  public:
    static constexpr const char* kApplicationName = "UA Midi Control";

    explicit UAImportModel(const UAMidiControlPresets& presets) : presets_(presets) {}
    UAImportModel(const UAImportModel&) = delete;
    UAImportModel& operator=(const UAImportModel&) = delete;

    const std::optional<std::string>& presetPath() const { return presetPath_; }
    const std::vector<UAMidiControlImport::Entry>& entries() const { return entries_; }
    const std::optional<std::string>& error() const { return error_; }
    // None until the first import of this run.
    const std::optional<std::int64_t>& importedCount() const { return importedCount_; }
    // After any of the above changed.
    Signal<> changed;

    // Looks for the preset and reads it again with the configuration's encoder and push
    // channels; the imported count stays.
    void scan(const AppConfig& config);
    void setImportedCount(std::int64_t count);

    // The first running application named exactly "UA Midi Control", asked afresh each time.
    static std::optional<Workspace::RunningApplication> uaMidiControl(const Workspace& workspace);

  private:
    const UAMidiControlPresets& presets_;
    std::optional<std::string> presetPath_;
    std::vector<UAMidiControlImport::Entry> entries_;
    std::optional<std::string> error_;
    std::optional<std::int64_t> importedCount_;
};

}  // namespace veldrin
