#include "VeldrinCore/Targets/UA/UAMidiControlPresets.h"

#include <algorithm>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Platform/FileSystem.h"

namespace veldrin {

UAMidiControlPresets::Locations UAMidiControlPresets::defaultLocations(const FileSystem& files) {
    const std::string folder =
        files.homeFolder() + "/" + std::string(UAMidiControlImport::kPresetFolder);
    return {folder, folder + "/preferences.json"};
}

std::optional<std::string> UAMidiControlPresets::lastOpenedPreset() const {
    const auto text = files_.readTextFile(locations_.preferencesFile);
    if (!text) return std::nullopt;
    const Json preferences = Json::parse(*text, nullptr, false);
    if (!preferences.is_object()) return std::nullopt;
    const auto name = preferences.find("lastOpenedPreset");
    if (name == preferences.end() || !name->is_string()) return std::nullopt;
    return name->get<std::string>();
}

std::optional<std::string> UAMidiControlPresets::presetPath() const {
    const std::string name =
        lastOpenedPreset().value_or(std::string(UAMidiControlImport::kDefaultPresetName));
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        std::any_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
        return std::nullopt;
    }
    const auto names = files_.fileNames(locations_.presetFolder);
    if (!names || std::find(names->begin(), names->end(), name) == names->end()) {
        return std::nullopt;
    }
    return locations_.presetFolder + "/" + name;
}

UAMidiControlImport::Result UAMidiControlPresets::entries(std::int64_t encoderChannel,
                                                          std::int64_t pushChannel) const {
    const auto path = presetPath();
    if (!path) return UAMidiControlImport::ReadError{"No UA Midi Control preset was found."};
    return UAMidiControlImport::entries(files_, *path, encoderChannel, pushChannel);
}

}  // namespace veldrin
