#include <gtest/gtest.h>

#include "Support/FakeFileSystem.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Targets/UA/UAMidiControlPresets.h"

namespace veldrin::test::ua_midi_control_presets_tests {
namespace {

const char* const kPreset =
    R"({"mappings":{"/devices/0/inputs/3/Mute/value":{"midiMessage":{"type":145,"nr":5,)"
    R"("midiDeviceInfo":{"name":"Midi Fighter Twister"}}}}})";

TEST(UAMidiControlPresets, FindsTheLastOpenedPresetInTheInjectedFolder) {
    FakeFileSystem files;
    const UAMidiControlPresets::Locations locations{"/presets", "/prefs.json"};
    const UAMidiControlPresets presets(files, locations);
    EXPECT_EQ(presets.presetPath(), std::nullopt);
    files.write("/presets/default.ua", kPreset);
    EXPECT_EQ(presets.presetPath(), "/presets/default.ua");

    files.write("/prefs.json", R"({"lastOpenedPreset":"Live.ua"})");
    EXPECT_EQ(presets.presetPath(), std::nullopt) << "a deleted last preset gives none";
    files.write("/presets/Live.ua", kPreset);
    EXPECT_EQ(presets.presetPath(), "/presets/Live.ua");
    const auto entries = presets.entries(1, 2);
    ASSERT_TRUE(std::holds_alternative<std::vector<UAMidiControlImport::Entry>>(entries));
    EXPECT_EQ(std::get<0>(entries),
              (std::vector<UAMidiControlImport::Entry>{{5, "/devices/0/inputs/3", "", "Mute"}}));

    for (const char* outside : {"../default.ua", "..", "/presets/default.ua", "a/../default.ua"}) {
        files.write("/prefs.json", Json{{"lastOpenedPreset", outside}}.dump());
        EXPECT_EQ(presets.presetPath(), std::nullopt) << "name " << outside;
    }
    files.write("/prefs.json", "not json");
    EXPECT_EQ(presets.presetPath(), "/presets/default.ua");
}

TEST(UAMidiControlPresets, DefaultsLieUnderTheHomeFolder) {
    FakeFileSystem files;
    const auto locations = UAMidiControlPresets::defaultLocations(files);
    EXPECT_EQ(locations.presetFolder, "/home/user/Documents/UA Midi Control");
}

}  // namespace
}  // namespace veldrin::test::ua_midi_control_presets_tests
