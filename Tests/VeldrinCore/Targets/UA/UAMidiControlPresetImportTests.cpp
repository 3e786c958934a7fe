#include <gtest/gtest.h>

#include "Support/EngineFixture.h"
#include "Support/FakeFileSystem.h"
#include "VeldrinCore/Targets/UA/UAMidiControlPresetImport.h"
#include "VeldrinCore/Targets/UA/UAMidiControlPresets.h"

namespace veldrin::test::ua_midi_control_preset_import_tests {
namespace {

// Knob 5 turns input 3's fader (CC on channel 1, status 0xB0) and its push mutes it (note on
// channel 2, status 0x91).
const char* const kPreset =
    R"({"mappings":{)"
    R"("/devices/0/inputs/3/FaderLevelTapered/value":{"midiMessage":{"type":176,"nr":5,)"
    R"("midiDeviceInfo":{"name":"Midi Fighter Twister"}}},)"
    R"("/devices/0/inputs/3/Mute/value":{"midiMessage":{"type":145,"nr":5,)"
    R"("midiDeviceInfo":{"name":"Midi Fighter Twister"}}}}})";

TEST(UAMidiControlPresetImport, WritesThePresetIntoTheControllersMappings) {
    EngineFixture f;
    auto& engine = f.make(false);
    FakeFileSystem files;
    const UAMidiControlPresets presets(files, {"/presets", "/presets/preferences.json"});

    const auto missing = importUAMidiControlPreset(engine, presets);
    ASSERT_TRUE(std::holds_alternative<UAMidiControlImport::ReadError>(missing));
    EXPECT_EQ(engine.config().mappings[5].kind, TargetKind::none) << "nothing changes";

    files.write("/presets/default.ua", kPreset);
    const auto imported = importUAMidiControlPreset(engine, presets);
    ASSERT_TRUE(std::holds_alternative<std::vector<std::int64_t>>(imported));
    EXPECT_EQ(std::get<std::vector<std::int64_t>>(imported), std::vector<std::int64_t>{5});
    const EncoderMapping& mapping = engine.config().mappings[5];
    EXPECT_EQ(mapping.kind, TargetKind::uaConsole);
    EXPECT_EQ(mapping.parameter, "/devices/0/inputs/3");
    EXPECT_EQ(mapping.uaTurn, "FaderLevelTapered");
    EXPECT_EQ(mapping.uaPush, "Mute");
}

}  // namespace
}  // namespace veldrin::test::ua_midi_control_preset_import_tests
