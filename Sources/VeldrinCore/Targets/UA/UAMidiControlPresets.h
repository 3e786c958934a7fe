#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "VeldrinCore/Targets/UA/UAMidiControlImport.h"

namespace veldrin {

class FileSystem;

// Where UA Midi Control keeps its presets and its preferences, and the preset it last opened.
// Both places are injectable; by default the preset folder is "Documents/UA Midi Control"
// under the home folder and the preferences are the JSON file "preferences.json" in it.
class UAMidiControlPresets {
  public:
    struct Locations {
        std::string presetFolder;
        std::string preferencesFile;
    };

    static Locations defaultLocations(const FileSystem& files);

    UAMidiControlPresets(const FileSystem& files, Locations locations)
        : files_(files), locations_(std::move(locations)) {}

    // The preference "lastOpenedPreset", or none when the preferences are missing, not JSON,
    // or hold no text under that key.
    std::optional<std::string> lastOpenedPreset() const;
    // The preset to import: the last opened one in the preset folder, else "default.ua" when
    // no preset is named; none when that file does not exist or the name is not a plain file
    // name (a name holding "/" or "..", which would reach outside the folder).
    std::optional<std::string> presetPath() const;
    // The entries of that preset for the controller's encoder and push channels.
    UAMidiControlImport::Result entries(std::int64_t encoderChannel,
                                        std::int64_t pushChannel) const;

  private:
    const FileSystem& files_;
    Locations locations_;
};

}  // namespace veldrin
